#include "story/roomCamera.h"

#include <cmath>

#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"

void roomCamera::awake() {
  tr = object;
  instance = this;
  fitScreen();
}

void roomCamera::onDestroy() {
  if (instance == this) instance = nullptr;
}

void roomCamera::fitScreen() {
  kf::Camera* cam = object->get<kf::Camera>();
  if (!cam) cam = kf::Engine::get().mainCamera();
  // On a screen wider than the camera's widest shape the world is drawn between bars, and 16
  // units across them must still leave the rooms' height in view.
  if (cam) cam->showWidth(needWidth * 2);
}

void roomCamera::lateUpdate() {
  // A window may change shape while the story runs; the width must stay 16 units.
  fitScreen();
  if (!isMove) return;
  const kf::Vec3 p = kf::moveTowards(tr->position(), vec, speed * kf::Engine::get().time.deltaTime);
  tr->setPosition(p);
  if ((vec - p).sqrLength() < 1e-10f) isMove = false;
}

void roomCamera::Set(float x, float y) { tr->setPosition(kf::Vec3(x, y, -10)); }
void roomCamera::SetX(float x) { tr->setPosition(kf::Vec3(x, tr->position().y, -10)); }
void roomCamera::SetY(float y) { tr->setPosition(kf::Vec3(tr->position().x, y, -10)); }
void roomCamera::setPlace(int x, int y) { Set(16.0f * x, 10.5f * y); }

void roomCamera::moveToId(int x, int y) {
  vec = kf::Vec3(16.0f * x, 10.5f * y, tr->position().z);
  xmove = x;
  ymove = y;
  isMove = true;
}

void roomCamera::moveToId2(float x, float y) {
  vec = kf::Vec3(x, y, tr->position().z);
  isMove = true;
}

KF_REGISTER(roomCamera) {
  c.field("needWidth", &roomCamera::needWidth);
  c.field("speed", &roomCamera::speed);
  c.field("isMove", &roomCamera::isMove);
  c.field("xmove", &roomCamera::xmove);
  c.field("ymove", &roomCamera::ymove);
  c.field("vec", &roomCamera::vec);
  c.staticField("instance", &roomCamera::instance);
  c.op("SetX", &roomCamera::SetX);
  c.op("SetY", &roomCamera::SetY);
}
