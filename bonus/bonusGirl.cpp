/*
 * A touch and its fade are split between two callbacks that share isPass and clr. onTriggerEnter
 * only latches isPass, and fixedUpdate, idle until then, lowers clr's alpha step by step and
 * copies it to the sprite. Alpha at 0 makes fixedUpdate idle again.
 */
#include "bonus/bonusGirl.h"

#include "bonus/bonusWorldScr.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"

namespace {
// Twenty steps of 0.05 (or 25 of 0.04) leave a float a hair above 0; the fade is done at this.
constexpr float kGone = 1e-4f;

bool isHero(const kf::Collider* other) { return other && other->object->name == "Player"; }

// One fade step; true when she has just become clear.
bool fade(kf::Color& clr, float step, kf::SpriteRenderer* sr) {
  clr.a -= step;
  const bool gone = clr.a <= kGone;
  // Exactly 0 is what the `clr.a <= 0` test in both fixedUpdate methods waits for; a leftover hair
  // would let another step report the finish again.
  if (gone) clr.a = 0;
  if (kf::alive(sr)) sr->color = clr;
  return gone;
}
}  // namespace

void bonusGirl::start() { sr = object->get<kf::SpriteRenderer>(); }

void bonusGirl::onTriggerEnter(kf::Collider* other) {
  if (isPass || !isHero(other)) return;
  isPass = true;
  if (bonusWorldScr* w = bonusWorldScr::find()) w->next(id);
}

void bonusGirl::fixedUpdate() {
  if (!isPass || clr.a <= 0) return;
  if (fade(clr, kFadeStep, sr)) kf::Engine::get().destroy(object);
}

void bonusLastGirl::onTriggerEnter(kf::Collider* other) {
  if (isPass || !isHero(other)) return;
  isPass = true;
}

void bonusLastGirl::fixedUpdate() {
  // This girl is not destroyed, so without the alpha test goend would be called again on each
  // step.
  if (!isPass || clr.a <= 0) return;
  if (fade(clr, kFadeStep, sr))
    if (bonusWorldScr* w = bonusWorldScr::find()) w->goend();
}

KF_REGISTER(bonusGirl) {
  c.field("id", &bonusGirl::id);
  c.field("isPass", &bonusGirl::isPass);
  c.field("sr", &bonusGirl::sr);
  c.field("clr", &bonusGirl::clr);
  c.field("alp", &bonusGirl::alp);
}

KF_REGISTER(bonusLastGirl) {
  c.field("isPass", &bonusLastGirl::isPass);
  c.field("sr", &bonusLastGirl::sr);
  c.field("clr", &bonusLastGirl::clr);
  c.field("alp", &bonusLastGirl::alp);
}
