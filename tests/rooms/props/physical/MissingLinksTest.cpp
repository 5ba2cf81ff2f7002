// Props whose scene links are missing warn when they start, naming where, and play on.
#include "rooms/props/physical/breakable.h"
#include "rooms/props/physical/hutScr.h"
#include "tests/rooms/props/physical/PhysicalFixture.h"

namespace {

class MissingLinksTest : public PhysicalFixture {
 protected:
  std::string scene() const override { return "bare.json"; }
};

TEST_F(MissingLinksTest, EachMissingLinkIsNamedAndTouchingThePropsIsHarmless) {
  for (const char* w : {"Wall: wallOne.wall1: not set", "Wall: wallOne.wall2: not set",
                        "Block: blockDestroy.p1: not set", "Block: blockDestroy.p2: not set",
                        "Block: blockDestroy.p3: not set", "Ball: boll1Scr.rb: not set",
                        "Ball: boll1Scr.tr2: not set", "Gate: gameGate.(own BoxCollider): not set",
                        "HutSensor: sensorHutScr: no hutScr"})
    EXPECT_TRUE(warned(w)) << w;

  roomScr::progress = 13;  // the ball's chapters
  obj("Wall")->get<wallOne>()->onTriggerEnter(thing("Crate", "stuff"));
  kf::Collider* superKey = thing("SuperKey", "super");
  auto* block = obj("Block")->get<blockDestroy>();
  for (int n = 0; n < blockDestroy::kBreaksOn; ++n) block->onCollisionEnter(superKey);
  EXPECT_FALSE(obj("Block")->activeSelf());
  obj("Gate")->get<kf::Behaviour>()->onCollisionEnter(girlCollider());
  runFor(1);  // the girl stands in the sensor of a platform that is not there
  EXPECT_TRUE(obj("HutSensor")->get<sensorHutScr>()->isHere);
  EXPECT_EQ(hutScr::instance, nullptr);
}

}  // namespace
