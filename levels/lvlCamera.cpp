/*
 * Applies the wanted width on awake and in every late update, to this object's own camera or,
 * failing that, the main one.
 */
#include "levels/lvlCamera.h"

#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"

void lvlCamera::fit() {
  kf::Camera* cam = object->get<kf::Camera>();
  if (!cam) cam = kf::Engine::get().mainCamera();
  if (cam) cam->showWidth(needWidth * 2);
}

void lvlCamera::awake() { fit(); }
void lvlCamera::lateUpdate() { fit(); }

KF_REGISTER(lvlCamera) { c.field("needWidth", &lvlCamera::needWidth).above(0, 10000); }
