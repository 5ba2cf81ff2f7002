/*
 * Polls the story's progress each frame to toggle a caption, and holds the girl in the air in two
 * halves: showIf zeroes her velocity and gravity and activates obj, whose hideTime later restores
 * the gravity and deactivates it.
 */
#include "story/StoryVisibility.h"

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

void hideSomeTimes::awake() { mesh = object->get<kf::TextMesh>(); }

void hideSomeTimes::update() {
  if (!mesh || !kf::alive(PlayerScr::instance)) return;
  // Until the hero reaches x 8 the caption keeps its state, as it does at progress 7 exactly,
  // which neither test below matches.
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
  // An active obj means the hold is still running; without this test she would be stopped anew on
  // each frame.
  if (!kf::alive(obj) || obj->activeSelf()) return;
  if (object->position().y <= -4) return;
  obj->setActive(true);
  girl->setVelocity({0, 0});
  girl->setGravityScale(0);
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
