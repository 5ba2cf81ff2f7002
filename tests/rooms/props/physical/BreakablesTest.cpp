// The wall that breaks once and the block that cracks under the super key.
#include "rooms/props/physical/breakable.h"
#include "tests/rooms/props/physical/PhysicalFixture.h"

namespace {

using BreakablesTest = PhysicalFixture;

// The handler is called by hand, so no physics step decides these contacts. The hero's contact has
// to leave isBoom and wall2 untouched, or the crate's blow that follows would prove nothing.
TEST_F(BreakablesTest, TheWallBreaksOnceAndOnlyForStuff) {
  wallOne* wall = on<wallOne>("Wall");
  wall->onTriggerEnter(heroCollider());
  EXPECT_FALSE(wall->isBoom);
  EXPECT_TRUE(wall->wall2->activeSelf());

  wall->onTriggerEnter(thing("Crate", "stuff"));
  EXPECT_TRUE(wall->isBoom);
  EXPECT_FALSE(wall->wall2->activeSelf());
  EXPECT_TRUE(wall->wall1->activeSelf());
  EXPECT_TRUE(sound("Boom")->isPlaying());

  // Silencing the first break's sound is what makes the last check mean something: if it were
  // still playing, a second break could not be told from the first.
  sound("Boom")->stop();
  wall->onTriggerEnter(thing("Crate", "stuff"));
  EXPECT_FALSE(sound("Boom")->isPlaying());
}

// What the block shows after each blow of the super key.
struct Blow {
  bool sounds;
  bool p1, p2, p3;
  bool standing;
};

TEST_F(BreakablesTest, TheBlockShowsCracksOnBlowsOneThreeFiveAndBreaksOnTheSeventh) {
  // One row per blow, in order. Cracks add up: odd blows sound and change what is seen, even blows
  // are silent and repeat the row before. The seventh turns the block itself off while the three
  // cracks keep their own active flags.
  static const Blow kBlows[] = {
      {true, true, false, false, true}, {false, true, false, false, true},
      {true, true, true, false, true},  {false, true, true, false, true},
      {true, true, true, true, true},   {false, true, true, true, true},
      {true, true, true, true, false},
  };
  blockDestroy* block = on<blockDestroy>("Block");
  kf::Collider* superKey = thing("SuperKey", "super");
  int n = 0;
  for (const Blow& b : kBlows) {
    ++n;
    // Nothing else counts, not even the hero's head.
    block->onCollisionEnter(heroCollider());
    block->onCollisionEnter(thing("Crate", "stuff"));
    // The count is read before the key strikes, so a hero or crate contact that counted would show
    // here: at n = 3 it must still be 2.
    EXPECT_EQ(block->i, n - 1) << n;

    sound("KeyAndStone")->stop();
    block->onCollisionEnter(superKey);
    EXPECT_EQ(block->i, n);
    EXPECT_EQ(sound("KeyAndStone")->isPlaying(), b.sounds) << n;
    EXPECT_EQ(block->p1->activeSelf(), b.p1) << n;
    EXPECT_EQ(block->p2->activeSelf(), b.p2) << n;
    EXPECT_EQ(block->p3->activeSelf(), b.p3) << n;
    EXPECT_EQ(block->object->activeSelf(), b.standing) << n;
  }
}

// Here the simulation reports the contact, not a direct call. After a whole second the count must
// be exactly 1, so a key lying on the block does not go on cracking it.
TEST_F(BreakablesTest, TheSuperKeyFallingOnTheBlockCracksIt) {
  kf::Object* key = engine.createObject("SuperKey");
  key->tag = "super";
  key->setPosition(50, 5);
  key->add<kf::Rigidbody>();
  key->add<kf::BoxCollider>()->size = {0.5f, 0.5f};
  runFor(1);
  EXPECT_EQ(on<blockDestroy>("Block")->i, 1);
  EXPECT_TRUE(obj("Crack1")->activeSelf());
}

}  // namespace
