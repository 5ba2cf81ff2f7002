/*
 * Runs chapter 1's background swipe as a state machine on igo. While it is 0, input() moves the
 * chapter object with the pointer; a release picks a slide, and slide() carries the object to -16,
 * +16 or back to 0. Arriving at a side calls finish(), which leads either through cont() to the
 * next chapter or through fin(), fin2() and refresh() to the slide back, whose end brings the hero
 * back. done shuts the pointer out from the first step of a sideways slide until refresh().
 */
#include "story/room1/part2.h"

#include <algorithm>
#include <cmath>

#include "core/MyConst.h"
#include "core/SceneOps.h"
#include "core/Sound.h"
#include "engine/runtime/Engine.h"
#include "story/CorpseScr.h"
#include "story/PlayerScr.h"
#include "story/room1/room1Scr.h"
#include "story/roomScr.h"

void part2::onEnable() {
  Inst();
  room1::caption(2);
  if (kf::alive(room1Scr::instance)) setActive(room1Scr::instance->plats, false);
  // The platforms were just switched off, so without this the hero would fall; cont() or fin()
  // turns his gravity on again.
  room1::heroGravity(0);
  room1::music(0.07f);
}

void part2::start() {
  isStart = true;
  scr_w = MyConst::SCR_W;
  room1::padMode(0);
}

void part2::crack(float volume) {
  if (kf::alive(ausCrack)) ausCrack->setVolume(volume);
}

void part2::crackBy(float delta) {
  if (kf::alive(ausCrack)) ausCrack->setVolume(std::max(0.0f, ausCrack->volume + delta));
}

void part2::update() {
  // The slide back ignores the pointer. A release seen in input() sets igo, so its slide starts in
  // the same frame.
  if (igo != 3) {
    input();
    if (igo == 0) return;
  }
  slide();
}

void part2::input() {
  const kf::Input& in = kf::Engine::get().input;
  const float dt = kf::Engine::get().time.deltaTime;
  const kf::Vec2 p = in.pointer();
  vec = kf::Vec3(p.x, p.y, 0);

  if (in.pointerPressed() && !done) xx = vec.x;
  if (in.pointerHeld() && !done && scr_w > 0 &&
      (std::fabs(xx - vec.x) / scr_w > kDragStart || ssx != 0)) {
    // With scr_w 1000, a press at 500 and the pointer at 380, the move is 0.12 of the width and
    // starts a drag; -0.12 is not above 0.1, so isRight becomes true and img1 goes to +16, which a
    // leftward drag uncovers.
    if (isStart) {
      isStart = false;
      // The spikes go to the side that this first drag pulls into view.
      isRight = (vec.x - xx) / scr_w <= kDragStart;
      if (kf::alive(img1)) img1->setLocalPosition(kf::Vec3(isRight ? kSide : -kSide, 0, 0));
      if (kf::alive(img2)) img2->setLocalPosition(kf::Vec3(isRight ? -kSide : kSide, 0, 0));
    }
    // The offset counts from where the drag was recognised, not from the press, so the object
    // leaves 0 without a jump.
    if (ssx == 0) ssx = vec.x;
    dx = (vec.x - ssx) * MyConst::pX;
    object->setPosition(kf::Vec3(dx, 0, 0));

    if (soundOn() && kf::alive(ausCrack)) {
      if (!ausCrack->isPlaying()) ausCrack->play();
      float moved = std::hypot(vec.x - oldVec.x, vec.y - oldVec.y);
      if (moved > 0.1f) {
        if (ausCrack->volume < kCrackMax) crackBy(2 * spd * dt);
      } else {
        crackBy(-spd * dt);
      }
    }
    oldVec = vec;
  }
  if (in.pointerReleased() && !done) {
    ssx = 0;
    float x = object->position().x;
    igo = x < -kReleaseFar ? 1 : x > kReleaseFar ? 2 : 3;
  }
  if (!in.pointerHeld()) crackBy(-spd * dt);
}

void part2::slide() {
  const kf::Engine& e = kf::Engine::get();
  crack(kCrackMax);
  const float step = speed * e.time.deltaTime;
  kf::Vec3 target(igo == 1 ? -kSide : igo == 2 ? kSide : 0, 0, 0);
  kf::Vec3 p = kf::moveTowards(object->position(), target, step);
  object->setPosition(p);
  if (igo != 3) done = true;
  if (p == target) {
    int was = igo;
    igo = 0;
    // At -16 the picture placed at +16 is in view. That is the spikes when isRight is true, hence
    // the negation; at +16 the sides are swapped.
    if (was == 1) finish(!isRight);
    if (was == 2) finish(isRight);
    // A tap or a short release ends here too; isdead keeps those from resetting the hero.
    if (was == 3 && isStart && isdead) {
      if (PlayerScr* hero = PlayerScr::instance; kf::alive(hero)) {
        hero->object->setActive(true);
        room1::heroGravity(0);
        hero->Set(0, 0);
        // He fell into the spikes: without this he would drift on at that speed.
        if (kf::alive(hero->body.rb)) hero->body.rb->setVelocity({0, 0});
      }
      room1::caption(5);
      isdead = false;
    }
  }
  // The volume was set to its maximum above, so a pause has to silence it in every frame.
  if (e.time.timeScale == 0) crack(0);
}

void part2::finish(bool side) {
  crack(0);
  if (side) {
    room1::caption(4);
    invoke("cont", 0.5f);
    if (kf::alive(room1Scr::instance)) setActive(room1Scr::instance->plats, true);
    if (kf::alive(roomScr::instance) && roomScr::instance->floors.size() > 4)
      setActive(roomScr::instance->floors[4], true);
    setActive(img1, false);
    setActive(img2, false);
    setActive(shadow, false);
  } else {
    room1::caption(3);
    // He drops 0.5 s after the slide ends, is hidden at 1.1 s, and refresh() follows 0.5 s after
    // that.
    invoke("fin", 0.5f);
    invoke("fin2", 1.1f);
    isdead = true;
  }
}

void part2::cont() {
  room1::heroGravity(1);
  if (kf::alive(roomScr::instance)) roomScr::instance->didProgress();
  object->setActive(false);
}

void part2::fin() { room1::heroGravity(1); }

void part2::fin2() {
  if (PlayerScr* hero = PlayerScr::instance; kf::alive(hero)) {
    hero->object->setActive(false);
    hero->die();
  }
  invoke("refresh", 0.5f);
}

void part2::refresh() {
  // The scene may carry the corpse without its behaviour; the hero's own link finds it then.
  kf::Object* corpse = kf::alive(CorpseScr::instance) ? CorpseScr::instance->object : nullptr;
  if (!corpse && kf::alive(PlayerScr::instance)) corpse = PlayerScr::instance->corpse;
  setActive(corpse, false);
  done = false;
  igo = 3;
  isStart = true;
}

KF_REGISTER(part2) {
  c.base<partCore>();
  c.field("img1", &part2::img1);
  c.field("img2", &part2::img2);
  c.field("xx", &part2::xx);
  c.field("ssx", &part2::ssx);
  c.field("dx", &part2::dx);
  c.field("scr_w", &part2::scr_w);
  c.field("speed", &part2::speed);
  c.field("igo", &part2::igo);
  c.field("isStart", &part2::isStart);
  c.field("isRight", &part2::isRight);
  c.field("done", &part2::done);
  c.field("ausCrack", &part2::ausCrack);
  c.field("spd", &part2::spd);
  c.field("oldVec", &part2::oldVec);
  c.field("isdead", &part2::isdead);
  c.field("shadow", &part2::shadow);
  c.op("finish", &part2::finish);
  c.op("cont", &part2::cont);
  c.op("fin", &part2::fin);
  c.op("fin2", &part2::fin2);
  c.op("refresh", &part2::refresh);
}
