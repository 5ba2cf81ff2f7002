/*
 * Each physics step moves one stored colour's alpha and copies it to the sprite; separately, the
 * first contact with either character calls the director once.
 */
#include "levels/last/changeColors.h"

#include "engine/physics/Physics.h"
#include "levels/last/lastLevelScr.h"

void changeColors::start() { sr = object->get<kf::SpriteRenderer>(); }

void changeColors::fixedUpdate() {
  clr.a += speed;
  // The sign flips after the bound is crossed: 1 becomes 1.01, then alpha falls.
  if (clr.a < 0.5f || clr.a > 1) speed = -speed;
  if (kf::alive(sr)) sr->color = clr;
}

void changeColors::onTriggerEnter(kf::Collider* other) {
  if (flag || !other) return;
  const std::string& n = other->object->name;
  if (n != "Girl" && n != "Player") return;
  flag = true;
  if (lastLevelScr* d = lastLevelScr::find()) d->goToMenu();
}

KF_REGISTER(changeColors) {
  c.field("clr", &changeColors::clr);
  c.field("sr", &changeColors::sr);
  c.field("speed", &changeColors::speed);
  c.field("flag", &changeColors::flag);
}
