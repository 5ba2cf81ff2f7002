// The girl's gate, the carrier and the short-lived platform.
#include "rooms/props/physical/carriers.h"
#include "rooms/props/physical/gameGate.h"
#include "tests/rooms/props/physical/PhysicalFixture.h"

namespace {

using GateTest = PhysicalFixture;

// The gate is open while its box is a trigger and shut while it is solid. The girl's passage
// leaves it open behind her, and it takes the hero inside the opening, not near it, to shut it.
TEST_F(GateTest, TheGirlWalksThroughTheGateAndTheHeroSteppingInClosesIt) {
  kf::BoxCollider* box = obj("Gate")->get<kf::BoxCollider>();
  kf::Object* girl = obj("Girl");
  girl->setActive(true);
  girl->setPosition(58, 0);
  frame();
  girlScr::instance->goRight();
  runFor(1);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_GT(girl->position().x, 60.5f) << "she went through";

  standAt(57);
  EXPECT_TRUE(box->isTrigger) << "walking up to it is not stepping in";
  hero().Set(60, 0);
  // Set only moves him; the physics step is what reports that he has entered the trigger.
  step();
  EXPECT_FALSE(box->isTrigger);
}

// Each handler gets the character it must ignore: the hero on the solid gate, the girl in the open
// one.
TEST_F(GateTest, TheHeroBumpingTheGateAndTheGirlInTheOpeningChangeNothing) {
  gameGate* gate = on<gameGate>("Gate");
  kf::BoxCollider* box = obj("Gate")->get<kf::BoxCollider>();
  gate->onCollisionEnter(heroCollider());
  EXPECT_FALSE(box->isTrigger);
  // Opened by hand, so that the girl's contact is tested against a gate that could still be shut.
  box->setTrigger(true);
  gate->onTriggerEnter(girlCollider());
  EXPECT_TRUE(box->isTrigger);
}

class CarrierTest : public PhysicalFixture {
 protected:
  // Each carrier test starts with the ride already under way. The ten steps let the zone notice
  // him, and if it has not, the fatal assert keeps the test body from running.
  void SetUp() override {
    PhysicalFixture::SetUp();
    zone = on<moovePlayerInHere>("Zone");
    carrier = obj("Carrier");
    hero().body.rb->setVelocity({0, 0});
    hero().Set(80, 3.66f);  // on the deck, in the zone
    for (int n = 0; n < 10; ++n) step();
    ASSERT_TRUE(zone->carrying());
  }
  // The assembly slides right by `dx` a frame, as a room's mover would move it.
  void slide(float dx, int frames) {
    for (int n = 0; n < frames; ++n) {
      carrier->setPosition(carrier->position() + kf::Vec3(dx, 0, 0));
      frame();
    }
  }
  moovePlayerInHere* zone = nullptr;
  kf::Object* carrier = nullptr;
};

TEST_F(CarrierTest, TheHeroInsideTravelsWithTheAssembly) {
  slide(0.04f, 60);
  step();  // the last frame's motion reaches him at the next step
  // Sixty frames of 0.04 make 2.4, so he should be at 82.4.
  EXPECT_NEAR(hero().body.tr->position().x, 80 + 0.04f * 60, 0.05f);
  EXPECT_NEAR(hero().body.tr->position().y, 3.66f, 0.05f);
  // He is carried without becoming a child of the assembly, so switching the assembly off cannot
  // switch him off with it.
  EXPECT_EQ(hero().body.tr->parent(), nullptr);
}

TEST_F(CarrierTest, TurningTheCarriersSectionOffNeverTurnsTheHeroOff) {
  slide(0.04f, 10);
  obj("Section")->setActive(false);
  frame();
  EXPECT_TRUE(hero().object->activeInHierarchy());
  EXPECT_EQ(hero().body.tr->parent(), nullptr);
  EXPECT_FALSE(zone->carrying());

  runFor(1);  // he falls to the floor with the deck gone
  const float x = hero().body.tr->position().x;
  // The jump to 90 happens while the section is off. If the zone still held him, or kept an old
  // position to measure from, the slide after switching on would drag him along.
  carrier->setPosition(kf::Vec3(90, 3, 0));  // moved while switched off
  obj("Section")->setActive(true);
  slide(0.04f, 10);
  EXPECT_NEAR(hero().body.tr->position().x, x, 0.01f) << "no longer his carrier";
}

TEST_F(CarrierTest, OnlyTheHeroIsCarriedAndOnlyWhileInside) {
  // The girl leaving must not end the hero's ride; only his own exit does.
  zone->onTriggerExit(girlCollider());
  EXPECT_TRUE(zone->carrying());
  hero().Set(85, 0);  // off the deck
  step();
  EXPECT_FALSE(zone->carrying());
  slide(0.04f, 10);
  EXPECT_NEAR(hero().body.tr->position().x, 85, 0.01f);

  // The zone is empty by now, so a ride started by the girl would show in carrying().
  zone->onTriggerEnter(girlCollider());
  EXPECT_FALSE(zone->carrying());
}

TEST_F(GateTest, TheShortLivedPlatformGoesAfterSevenSeconds) {
  kf::Object* plat = obj("ShortLived");
  // The life is measured from the platform's own start time, so time spent before the test body
  // does not matter. It must stand until about 0.05 s before kLife and be gone about as long after
  // it.
  const float born = plat->get<platform2scr>()->startTime;
  while (engine.time.time - born < platform2scr::kLife - 0.05f) frame();
  EXPECT_TRUE(plat->alive());
  runFor(0.1f);
  EXPECT_FALSE(plat->alive());
}

}  // namespace
