/*
 * Two phases share this body. A contact raises `isPass`, and the physics steps then lower `clr`
 * until the fade ends or the director clears `isPass` from outside. Later the director raises
 * `moveFor`, and each frame copies the hero's motion to her.
 */
#include "levels/last/fakeGirl.h"

#include <cmath>

#include "engine/runtime/Engine.h"
#include "levels/hero/lvlPlayerScr.h"
#include "levels/last/LevelEndBg2.h"
#include "levels/last/lastLevelScr.h"

namespace {
// 200 steps of 0.005 leave a float a hair off 0; the fade is done at this.
constexpr float kGone = 1e-4f;
}  // namespace

void fakeGirl::awake() {
  // Her picture may sit on a child, mirrored, so that it faces left unflipped.
  if (!sr) sr = object->getInChildren<kf::SpriteRenderer>();
  girl = object->get<kf::Rigidbody>();
  if (!animator) animator = object->getInChildren<kf::Animator>();
  if (!kf::alive(lls)) lls = lastLevelScr::find();
}

void fakeGirl::onTriggerEnter(kf::Collider* other) {
  // `isMove` is never lowered here, so a rescued girl does not start fading again at the next
  // touch.
  if (isMove || !other || other->object->name != "Player") return;
  isMove = true;
  isPass = true;
  if (!kf::alive(lls)) return;
  lls->flag = true;
  if (kf::alive(lls->boy))
    if (auto* h = lls->boy->get<lvlPlayerScr>()) h->isBlock = true;
}

void fakeGirl::fixedUpdate() {
  if (!isPass) return;
  clr.a -= kFadeStep;
  bool gone = false;
  if (clr.a <= kGone) {
    // Ending on exactly 0 keeps the last colour written below fully transparent.
    clr.a = 0;
    isPass = false;
    gone = true;
    if (kf::alive(lls)) {
      if (kf::alive(lls->leb2)) lls->leb2->state = LevelEndBg2::kFadingIn;
      lls->flag = false;
    }
  }
  if (kf::alive(sr)) sr->color = clr;
  // Switching off comes last, after the final colour has reached the sprite.
  if (gone) setEnabled(false);
}

void fakeGirl::update() {
  if (!moveFor || !kf::alive(boy) || !kf::alive(girl)) return;
  const kf::Vec2 his = boy->velocity();
  // Only his rise is copied: at vy 5 she gets 5, at vy -3 she keeps her own and falls by herself.
  kf::Vec2 v = {his.x, his.y > kRises ? his.y : girl->velocity().y};
  girl->setVelocity(v);
  if (animator) animator->setFloat("speed", std::fabs(v.x));
  if (kf::alive(sr)) {
    if (v.x < 0) sr->flipX = false;
    if (v.x > 0) sr->flipX = true;
  }
  const kf::Vec3 me = object->position();
  if (std::fabs(boy->object->position().x - me.x) < kApart) {
    // The shift counts from her own x to a random side. With him at 3.0 and her at 3.1 she lands
    // on 3.3 or 2.9; at 2.9 she is still too close, so the next frame draws again.
    const float side = kf::Engine::get().device.value() < 0.5f ? kApart : -kApart;
    object->setPosition({me.x + side, me.y, me.z});
  }
}

KF_REGISTER(fakeGirl) {
  c.field("cam", &fakeGirl::cam);
  c.field("id", &fakeGirl::id);
  c.field("lls", &fakeGirl::lls);
  c.field("isMove", &fakeGirl::isMove);
  c.field("isPass", &fakeGirl::isPass);
  c.field("sr", &fakeGirl::sr);
  c.field("clr", &fakeGirl::clr);
  c.field("moveFor", &fakeGirl::moveFor);
  c.field("boy", &fakeGirl::boy);
  c.field("girl", &fakeGirl::girl);
  c.field("animator", &fakeGirl::animator);
}
