// The gravity markers and the platform the girl rides on.
#include "rooms/props/physical/GravityChangerScr.h"
#include "rooms/props/physical/hutScr.h"
#include "tests/rooms/props/physical/PhysicalFixture.h"

namespace {

// Sends bodies and reports to the gravity markers and the hut platform, partly by calling their
// trigger hooks directly and partly by letting frames run, then reads back world gravity, the
// hero's gameSide and the platform's collider. World gravity is a static shared by all scenes, so
// the tests first set it to an unusual value and the fixture's TearDown restores it. The hut tests
// run a frame after a sensor report before they look at the platform.
struct Marker {
  const char* name;
  float rotation;  // after start; the scene turned markers 1 to 3 by 10 degrees
  bool resetsGravity;
};

class GravityMarker : public PhysicalFixture, public ::testing::WithParamInterface<Marker> {};

TEST_P(GravityMarker, TurnsAtStartAndActsOnceOnAnyTouch) {
  const Marker c = GetParam();
  kf::Object* m = obj(c.name);
  // Start adds to the rotation the scene gave instead of replacing it: Marker1 goes from 10 to
  // 100, Marker2 from 10 to 190.
  EXPECT_NEAR(m->rotation(), c.rotation, 1e-3f);
  // Neither this gravity nor side 1 is what a reset leaves behind, so a marker that resets and one
  // that leaves things alone give different results below.
  kf::PhysicsWorld::gravity = {5, 0};
  hero().turnTo(1);
  m->get<GravityChangerScr>()->onTriggerEnter(thing("Stone", ""));
  EXPECT_FALSE(m->activeSelf());
  if (c.resetsGravity) {
    EXPECT_EQ(kf::PhysicsWorld::gravity, kf::Vec2(0, -9.81f));
    EXPECT_EQ(hero().body.gameSide, 0);
  } else {
    EXPECT_EQ(kf::PhysicsWorld::gravity, kf::Vec2(5, 0));
    EXPECT_EQ(hero().body.gameSide, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, GravityMarker,
                         ::testing::Values(Marker{"Marker0", 0, true},
                                           Marker{"Marker1", 100, false},
                                           Marker{"Marker2", 190, false},
                                           Marker{"Marker3", 280, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GravityMarker, TheHeroWalkingIntoTheResetPointGetsOrdinaryGravityBack) {
  kf::PhysicsWorld::gravity = {0, -4};
  standAt(138);
  hero().goRight();
  runFor(1);
  EXPECT_FALSE(obj("Marker0")->activeSelf());
  EXPECT_EQ(kf::PhysicsWorld::gravity, kf::Vec2(0, -9.81f));
}

class HutTest : public PhysicalFixture {
 protected:
  void SetUp() override {
    PhysicalFixture::SetUp();
    obj("Girl")->setActive(true);
    frame();
    hut = hutScr::instance;
    sensor = on<sensorHutScr>("HutSensor");
    ASSERT_TRUE(hut && sensor);
  }
  // Both halves are needed: the script's own flag, and a collider that is no trigger, since a
  // trigger reports contacts but holds nobody up.
  bool solid() { return hut->isEnable && !hut->bc->isTrigger; }
  hutScr* hut = nullptr;
  sensorHutScr* sensor = nullptr;
};

TEST_F(HutTest, SolidWhileTheGirlIsInTheSensorPassableOnceSheLeaves) {
  EXPECT_FALSE(solid());
  sensor->onTriggerEnter(heroCollider());
  frame();
  EXPECT_FALSE(solid()) << "the hero does not count";
  sensor->onTriggerEnter(girlCollider());
  frame();
  EXPECT_TRUE(solid());
  sensor->onTriggerExit(girlCollider());
  frame();
  EXPECT_FALSE(solid());
  EXPECT_TRUE(hut->bc->isTrigger);
}

TEST_F(HutTest, StayReportsAloneKeepItSolid) {
  sensor->onTriggerStay(girlCollider());
  frame();
  EXPECT_TRUE(sensor->isHere);
  EXPECT_TRUE(solid());
  // No further report is sent by the test, so one stay report has to last over these frames.
  for (int n = 0; n < 5; ++n) frame();
  EXPECT_TRUE(solid());
}

TEST_F(HutTest, TheGirlStandsOnItAndRidesAlongWithTheHerosPace) {
  kf::Object* girl = obj("Girl");
  girl->setPosition(160, 1.66f);
  runFor(1);
  EXPECT_TRUE(solid());
  EXPECT_NEAR(girl->position().y, 1.66f, 0.05f) << "she stands on it";
  EXPECT_TRUE(girlScr::instance->body.isGrounded);

  hero().body.rb->setVelocity({2.5f, 0});
  // Her sideways speed starts at 0, so a match with the hero can only come from the ride. It is
  // compared with his speed after the frame, which may no longer be exactly 2.5.
  girlScr::instance->body.rb->setVelocity({0, -0.5f});
  frame();
  EXPECT_FLOAT_EQ(girlScr::instance->body.rb->velocity().x, hero().body.rb->velocity().x);

  roomScr::isBoy = false;  // the player steers her: her pace is her own
  girlScr::instance->body.rb->setVelocity({-1, 0});
  frame();
  EXPECT_NEAR(girlScr::instance->body.rb->velocity().x, -1, 1e-4f);
  EXPECT_TRUE(solid());
}

}  // namespace
