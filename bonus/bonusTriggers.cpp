/*
 * Both triggers latch on isPass before they act, so a second contact changes nothing; blockBonus
 * then checks its block every physics step until it has landed.
 */
#include "bonus/bonusTriggers.h"

#include <cmath>

#include "bonus/bonusWorldScr.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"

namespace {
bool isHero(const kf::Collider* other) { return other && other->object->name == "Player"; }
}  // namespace

void nextView::onTriggerEnter(kf::Collider* other) {
  if (isPass || !isHero(other)) return;
  isPass = true;
  if (bonusWorldScr* w = bonusWorldScr::find()) w->fastNext(id, vec.x, vec.y);
  kf::Engine::get().destroy(object);
}

void blockBonus::onTriggerEnter(kf::Collider* other) {
  if (isPass || !isHero(other) || !kf::alive(tr)) return;
  isPass = true;
  tr->setPosition(kPlace);
}

KF_REGISTER(nextView) {
  c.field("id", &nextView::id);
  c.field("isPass", &nextView::isPass);
  c.field("vec", &nextView::vec);
}

void blockBonus::fixedUpdate() {
  if (!isPass || landed || !kf::alive(tr)) return;
  auto* rb = tr->get<kf::Rigidbody>();
  // Height and speed are tested together: just after the move to y 3 the block may not have gained
  // speed yet, and 3 > 0 keeps it from turning static in the air.
  if (!rb || tr->position().y > 0 || std::abs(rb->velocity().y) > 0.01f) return;
  landed = true;
  rb->setVelocity({0, 0});
  rb->setType(kf::BodyType::Static);
}

KF_REGISTER(blockBonus) {
  c.field("tr", &blockBonus::tr);
  c.field("isPass", &blockBonus::isPass);
  c.field("landed", &blockBonus::landed);
}
