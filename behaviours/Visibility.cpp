#include "behaviours/Visibility.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "story/PlayerScr.h"
#include "story/girlScr.h"
#include "story/roomScr.h"

namespace {
float now() { return kf::Engine::get().time.time; }

kf::Rigidbody* girlBody() {
  return kf::alive(girlScr::instance) ? girlScr::instance->body.rb : nullptr;
}
}  // namespace

void TimerSetGO::awake() { invoke("ChangeGO", timer); }

void TimerSetGO::ChangeGO() {
  if (kf::alive(go)) go->setActive(!go->activeSelf());
  invoke("ChangeGO", timer);
}

void disableScr::takeImage() {
  if ((image = object->get<kf::UiImage>())) color = image->color;
}

void disableScr::awake() { takeImage(); }
void disableScr::start() { takeImage(); }

void disableScr::onEnable() {
  kf::log::debug(object->name);
  nowt = now();
  if (slow) {
    // A notice shown again mid-fade starts over at full opacity.
    color.a = 1;
    if (image) image->color = color;
    if (text) text->color = {1, 1, 1, 1};
  }
}

void disableScr::update() {
  if (nowt == 0) return;
  if (now() - nowt < time) return;
  if (!slow) {
    object->setActive(false);
    return;
  }
  color.a -= 0.01f;
  if (text) text->color = {1, 1, 1, color.a};
  if (image) image->color = color;
  if (color.a <= 0) {
    color.a = 1;
    object->setActive(false);
  }
}

void hideSomeTimes::awake() { mesh = object->get<kf::TextMesh>(); }

void hideSomeTimes::update() {
  if (!mesh || !kf::alive(PlayerScr::instance)) return;
  if (PlayerScr::instance->object->position().x < 8) return;
  if (roomScr::progress < 7 && mesh->enabled) mesh->setEnabled(false);
  if (roomScr::progress > 7 && !mesh->enabled) mesh->setEnabled(true);
}

void hideTime::onEnable() { startTime = now(); }

void hideTime::update() {
  if (now() - startTime <= endTime) return;
  if (kf::Rigidbody* rb = girlBody()) rb->setGravityScale(1);
  object->setActive(false);
}

void showIf::start() { rb = object->get<kf::Rigidbody>(); }

void showIf::update() {
  if (state != 1 || roomScr::progress <= 9) return;
  if (!rb || rb->velocity().y >= -0.4f) return;
  kf::Rigidbody* girl = girlBody();
  if (!girl || girlScr::instance->object->position().x <= 84) return;
  if (!kf::alive(obj) || obj->activeSelf()) return;
  if (object->position().y <= -4) return;
  obj->setActive(true);
  girl->setVelocity({0, 0});
  girl->setGravityScale(0);
}

KF_REGISTER(TimerSetGO) {
  c.field("go", &TimerSetGO::go);
  c.field("timer", &TimerSetGO::timer);
  c.op("ChangeGO", &TimerSetGO::ChangeGO);
}

KF_REGISTER(disableScr) {
  c.field("time", &disableScr::time);
  c.field("slow", &disableScr::slow);
  c.field("text", &disableScr::text);
  c.field("nowt", &disableScr::nowt);
}

KF_REGISTER(hideSomeTimes) {}

KF_REGISTER(hideTime) {
  c.field("endTime", &hideTime::endTime);
  c.field("startTime", &hideTime::startTime);
}

KF_REGISTER(showIf) {
  c.field("state", &showIf::state);
  c.field("obj", &showIf::obj);
}
