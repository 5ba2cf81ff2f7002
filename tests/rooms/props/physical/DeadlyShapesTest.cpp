// Deadly shapes, the crusher and the return point: who they kill, where the hero comes back,
// that one frame handles one contact, and that a death with a reset case is one death.
#include "rooms/props/physical/deadly.h"
#include "rooms/reset/refresh.h"
#include "tests/rooms/props/physical/PhysicalFixture.h"

namespace {

using DeadlyShapesTest = PhysicalFixture;

// One run of the shape: the hero dies at x = 3, and heroAfter is where he must be once
// onTriggerEnter returns. A respawn of {0, 0} with dieId 0 counts as no respawn, so he stays at 3,
// while {5, 1} moves him to x = 5.
struct ShapeCase {
  const char* what;
  int dieId;
  kf::Vec2 respawn;
  bool resetRespawns;  // the reset case puts the hero back itself, as the reset service's cases do
  kf::Vec2 heroAfter;
};

class ShapeDeath : public PhysicalFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeDeath, OneCorpseWhereHeDiedOneSoundAndTheHeroWhereTheShapeSays) {
  const ShapeCase c = GetParam();
  shapeScr* shape = on<shapeScr>("Spikes");
  shape->dieId = c.dieId;
  shape->respawn = c.respawn;
  int resets = 0;
  bool firstDeathSounded = false;
  // Stands in for the reset service. It runs inside onTriggerEnter, after the first death, so it
  // can look at the sound before the shape's call returns.
  reset::deathReset = [&](int id, kf::Vec2 at) {
    ++resets;
    EXPECT_EQ(id, c.dieId);
    EXPECT_EQ(at, c.respawn);
    firstDeathSounded = sound("Die")->isPlaying();
    sound("Die")->stop();  // what follows must not sound again
    // A second die() nested in the same death: it may move the hero to the respawn, but must
    // neither restart the sound stopped above nor carry the corpse away from x = 3.
    if (c.resetRespawns) hero().die(at);
  };
  hero().Set(3, 0);
  shape->onTriggerEnter(heroCollider());

  ASSERT_TRUE(corpse()->activeSelf());
  EXPECT_FLOAT_EQ(corpse()->position().x, 3);
  EXPECT_FLOAT_EQ(hero().body.tr->position().x, c.heroAfter.x);
  EXPECT_FLOAT_EQ(hero().body.tr->position().y, c.heroAfter.y);
  // A shape with dieId 0 must not call the reset at all; any other id calls it exactly once.
  EXPECT_EQ(resets, c.dieId != 0 ? 1 : 0);
  if (c.dieId != 0) {
    EXPECT_TRUE(firstDeathSounded);
    EXPECT_FALSE(sound("Die")->isPlaying()) << "a second death sound";
  } else {
    EXPECT_TRUE(sound("Die")->isPlaying());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeDeath,
    ::testing::Values(ShapeCase{"diesWhereHeStands", 0, {0, 0}, false, {3, 0}},
                      ShapeCase{"restartsAtTheRespawn", 0, {5, 1}, false, {5, 1}},
                      ShapeCase{"resetCaseRestartsHim", 2, {5, 1}, true, {5, 1}},
                      ShapeCase{"resetCaseThatLeavesHim", 1, {5, 1}, false, {3, 0}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DeadlyShapesTest, ADeathWithAResetCaseAndNoResetServiceIsOneDeathAndAWarning) {
  shapeScr* shape = on<shapeScr>("Spikes");
  shape->dieId = 4;
  shape->respawn = {5, 1};
  hero().Set(3, 0);
  // With nothing bound to the death reset the respawn goes unused: he dies at x = 3 and stays
  // there instead of going to 5.
  shape->onTriggerEnter(heroCollider());
  EXPECT_TRUE(corpse()->activeSelf());
  EXPECT_FLOAT_EQ(hero().body.tr->position().x, 3);
  EXPECT_TRUE(warned("death reset 4"));
}

TEST_F(DeadlyShapesTest, OnlyTheFirstContactOfAFrameCountsWhoeverItWas) {
  shapeScr* shape = on<shapeScr>("Spikes");
  shape->respawn = {5, 1};
  hero().Set(3, 0);
  // An untagged thing harms nobody, yet it uses up the frame's one contact, so the hero's touch
  // right after it is ignored.
  shape->onTriggerEnter(thing("Stone", ""));
  shape->onTriggerEnter(heroCollider());
  EXPECT_FALSE(corpse()->activeSelf()) << "the hero survives this frame";
  EXPECT_FLOAT_EQ(hero().body.tr->position().x, 3);

  // A new frame lets the shape take a contact again; this time the hero comes first and the girl
  // is the one ignored.
  frame();
  hero().Set(3, 0);
  shape->onTriggerEnter(heroCollider());
  shape->onTriggerEnter(girlCollider());  // would lay the chapter out again
  EXPECT_TRUE(corpse()->activeSelf());
  EXPECT_FLOAT_EQ(hero().body.tr->position().x, 5);
}

TEST_F(DeadlyShapesTest, AnotherCharacterOnTheShapeLaysTheChapterOutAgainWithoutADeath) {
  // The fixture opens at chapter 36, which lays nothing out, so a new layout would not show in the
  // hero's position there.
  roomScr::progress = 6;  // the chapter that starts the hero at (-26, 0.5)
  on<shapeScr>("Spikes")->onTriggerEnter(girlCollider());
  EXPECT_FALSE(corpse()->activeSelf());
  EXPECT_FLOAT_EQ(hero().body.tr->position().x, -26);
  EXPECT_FLOAT_EQ(hero().body.tr->position().y, 0.5f);
}

TEST_F(DeadlyShapesTest, TheHeroWalkingIntoSpikesDies) {
  on<shapeScr>("Spikes")->respawn = {5, 0};
  // Here the physics has to report the contact, unlike the tests that call onTriggerEnter by hand.
  // He walks from 18 and the corpse marks where he touched, near 19.5.
  standAt(18);
  hero().goRight();
  runFor(1);
  EXPECT_TRUE(corpse()->activeSelf());
  EXPECT_NEAR(corpse()->position().x, 19.5f, 0.3f);
}

struct CrushCase {
  const char* what;
  kf::Vec2 enterAt;  // inside the crusher's trigger
  bool crushed;
};

class Crusher : public PhysicalFixture, public ::testing::WithParamInterface<CrushCase> {};

TEST_P(Crusher, KillsAHeroOnTheFloorWithoutACorpseAndLetsOneInTheAirPass) {
  const CrushCase c = GetParam();
  standAt(27);
  hero().Set(c.enterAt.x, c.enterAt.y);
  // The faller starts at y = 2.5 and is on the floor inside the trigger well before the end. Still
  // being at x = 30 then shows that landing there later does not crush him.
  for (int n = 0; n < 60; ++n) step();  // one in the air lands inside and stays
  EXPECT_FALSE(corpse()->activeSelf());
  if (c.crushed) {
    // A crushed hero is put back at x = 24, left of the x = 30 where he entered.
    EXPECT_NEAR(hero().body.tr->position().x, 24, 0.01f);
  } else {
    EXPECT_NEAR(hero().body.tr->position().x, c.enterAt.x, 0.01f);
    EXPECT_TRUE(hero().body.isGrounded);
  }
}

INSTANTIATE_TEST_SUITE_P(Heroes, Crusher,
                         ::testing::Values(CrushCase{"standing", {30, 0}, true},
                                           CrushCase{"falling", {30, 2.5f}, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(DeadlyShapesTest, TheReturnPointSendsTheHeroBackAndIgnoresOtherThings) {
  ReturnScr* back = on<ReturnScr>("Return");
  hero().Set(36, 0);
  // The crate's contact must leave the hero at 36; only his own collider sends him to kBack.
  back->onTriggerEnter(thing("Crate", "stuff"));
  EXPECT_FLOAT_EQ(hero().body.tr->position().x, 36);
  back->onTriggerEnter(heroCollider());
  EXPECT_EQ(hero().body.tr->position(), ReturnScr::kBack);
}

}  // namespace
