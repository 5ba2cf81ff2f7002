#include "levels/lvlCamera.h"

#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"

void lvlCamera::fit() {
  kf::Camera* cam = object->get<kf::Camera>();
  if (!cam) cam = kf::Engine::get().mainCamera();
  if (!cam) return;
  const kf::Rect view = cam->viewport();
  if (view.w <= 0 || view.h <= 0) return;
  cam->orthographicSize = needWidth / view.w * view.h;
}

void lvlCamera::awake() { fit(); }
void lvlCamera::lateUpdate() { fit(); }

KF_REGISTER(lvlCamera) { c.field("needWidth", &lvlCamera::needWidth).above(0, 10000); }
