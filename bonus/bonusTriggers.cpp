/*
 * Turns the hero's contact into one immediate action, a camera cut or a moved block.
 */
#include "bonus/bonusTriggers.h"

#include "bonus/bonusWorldScr.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"

namespace {
bool isHero(const kf::Collider* other) { return other && other->object->name == "Player"; }
}  // namespace

void nextView::onTriggerEnter(kf::Collider* other) {
  if (isPass || !isHero(other)) return;
  // Latched before the director is called, so another contact while this object still exists does
  // nothing.
  isPass = true;
  if (bonusWorldScr* w = bonusWorldScr::find()) w->fastNext(id, vec.x, vec.y);
  // Runs even when no director was found: the trigger is spent either way.
  kf::Engine::get().destroy(object);
}

void blockBonus::onTriggerEnter(kf::Collider* other) {
  if (isHero(other) && kf::alive(tr)) tr->setPosition(kPlace);
}

KF_REGISTER(nextView) {
  c.field("id", &nextView::id);
  c.field("isPass", &nextView::isPass);
  c.field("vec", &nextView::vec);
}

KF_REGISTER(blockBonus) { c.field("tr", &blockBonus::tr); }
