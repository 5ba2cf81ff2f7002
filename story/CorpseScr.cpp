#include "story/CorpseScr.h"

#include "core/GameState.h"
#include "engine/physics/Physics.h"

namespace {
const GameStateReset kReset([] { CorpseScr::isShow = false; });
}  // namespace

void CorpseScr::awake() {
  isShow = false;
  instance = this;
  tr = object;
}

void CorpseScr::onEnable() { isShow = true; }
void CorpseScr::onDisable() { isShow = false; }

void CorpseScr::onDestroy() {
  if (instance != this) return;
  instance = nullptr;
  isShow = false;
}

void CorpseScr::update() {
  if (!tr || tr->position().y >= kLost) return;
  tr->setPosition(kf::Vec3(0, 0, 0));
  // The next death shows it where the hero fell, not still plunging at the speed it fell here.
  if (auto* rb = tr->get<kf::Rigidbody>()) rb->setVelocity({0, 0});
  tr->setActive(false);
}

KF_REGISTER(CorpseScr) {
  c.field("tr", &CorpseScr::tr);
  c.staticField("instance", &CorpseScr::instance);
  c.staticField("isShow", &CorpseScr::isShow);
}
