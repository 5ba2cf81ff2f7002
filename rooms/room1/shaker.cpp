/*
 * Counts the hero's landings and turns them into a camera shake, a sinking piece and at last its
 * fall. onTriggerEnter counts and sets `shake`; update swings `vec.y` and writes it to the camera
 * until it settles. `tch` limits the counting to one contact between two updates.
 */
#include "rooms/room1/shaker.h"

#include <cmath>

#include "rooms/room1/rightT.h"
#include "story/room1/partCore.h"
#include "story/roomCamera.h"
#include "story/roomScr.h"

void shaker::start() {
  i = 0;
  raz = 0;
}

void shaker::onTriggerEnter(kf::Collider* other) {
  if (tch) return;
  tch = true;
  if (!other || !kf::alive(other->object) || other->object->tag != "Player") return;
  const int n = i;
  if (n > kHits - 1) return;
  // The first landing only counts. With n from 1 to 9 the piece sinks nine times, 1.35 in all, and
  // n = 9 also starts the fall.
  if (n > 0) {
    shake = true;
    roomScr::sound(Sfx::Boom);
    if (kf::alive(rightT)) rightT->setPosition(rightT->position() - kf::Vec3(0, kSink, 0));
  }
  i = n + 1;
  if (n == 2) room1::caption(8);
  if (i == kHits) {
    if (kf::alive(rightT))
      if (auto* piece = rightT->get<::rightT>()) piece->fallNow();
    room1::caption(9);
  }
}

// A few frame-counted swings between +0.07 and -0.05, settling once the offset is back near 0.
void shaker::update() {
  tch = false;
  if (!shake) return;
  vec.y += speed;
  if (vec.y > 0.07f || vec.y < -0.05f) {
    ++raz;
    speed = -speed;
    // Takes back the step that went too far: 0.075 returns to 0.05.
    vec.y += speed;
  }
  if (raz > 3 && std::fabs(vec.y) <= 0.03f) {
    raz = 0;
    shake = false;
    vec.y = 0;
  }
  if (kf::alive(roomCamera::instance))
    roomCamera::instance->object->setPosition(kf::Vec3(0, vec.y, -10));
}

KF_REGISTER(shaker) {
  c.field("i", &shaker::i);
  c.field("raz", &shaker::raz);
  c.field("rightT", &shaker::rightT);
  c.field("vec", &shaker::vec);
  c.field("speed", &shaker::speed);
  c.field("shake", &shaker::shake);
  c.field("tch", &shaker::tch);
}
