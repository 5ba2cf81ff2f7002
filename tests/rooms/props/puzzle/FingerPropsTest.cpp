// Props worked by a finger: the word that holds a door open, the drag prop, the finger lift, the
// touch flag, and the house door's action button with the area that shows it.
#include <cmath>

#include "engine/physics/Physics.h"
#include "rooms/props/puzzle/DragGO.h"
#include "rooms/props/puzzle/doItScr.h"
#include "rooms/props/puzzle/door2scr.h"
#include "rooms/props/puzzle/homeScr.h"
#include "rooms/props/puzzle/isTouch.h"
#include "rooms/props/puzzle/lastButton.h"
#include "rooms/props/puzzle/liftScr2.h"
#include "tests/rooms/props/puzzle/PropsFixture.h"

namespace {

// ---- the hold-to-open word ----

class HoldWordTest : public PropsFixture {
 protected:
  void SetUp() override {
    PropsFixture::SetUp();
    word = on<lastButton>("Word");
    door = on<door2scr>("SideDoor");
    ASSERT_TRUE(word && door);
  }
  // A world point; the fixture turns it into a screen point before it is pushed as a touch.
  kf::Vec2 at() { return word->object->position().xy(); }
  float scale() { return word->object->localScale().x; }
  lastButton* word = nullptr;
  door2scr* door = nullptr;
};

TEST_F(HoldWordTest, TheDoorIsOpenWhileAFingerHoldsTheWord) {
  // Each finger call also runs a frame, so the effect can be read straight afterwards.
  down(at());
  EXPECT_FLOAT_EQ(scale(), 1.2f);
  EXPECT_EQ(door->move, 1);
  runFor(0.5f);
  EXPECT_FLOAT_EQ(door->object->localPosition().x, 6);
  up(at());
  EXPECT_FLOAT_EQ(scale(), 1);
  EXPECT_EQ(door->move, 2);
}

TEST_F(HoldWordTest, SlidingOffClosesTheDoorAtOnceAndLiftingAfterwardsDoesNotCloseItAgain) {
  down(at());
  runFor(0.5f);
  // Four moves of 0.5 each carry the finger off the word while it is still down; leaving it is
  // what closes the door.
  slide(at(), at() + kf::Vec2(0, 2), 4);
  EXPECT_TRUE(word->exit);
  EXPECT_FLOAT_EQ(scale(), 1);
  EXPECT_EQ(door->move, 2);
  door->move = 0;  // a second closing would set it moving again
  up(at() + kf::Vec2(0, 2));
  EXPECT_EQ(door->move, 0);
}

TEST_F(HoldWordTest, APointerThatOnlyPassesOverTheWordClosesNothing) {
  door->goUp();  // opened by something else
  runFor(0.5f);
  // The finger is never pressed here. The door has arrived, so its move is 0, and a close
  // triggered by merely leaving the word would change it to 2.
  move(at());
  move(at() + kf::Vec2(0, 2));
  EXPECT_EQ(door->move, 0);
  EXPECT_FLOAT_EQ(door->object->localPosition().x, 6);
  EXPECT_FALSE(stone()->isPlaying());
}

TEST_F(HoldWordTest, AWordWithoutItsDoorOnlySwellsAndSaysSoOnce) {
  auto* loose = on<lastButton>("LooseWord");
  const kf::Vec2 p = loose->object->position().xy();
  down(p);
  EXPECT_FLOAT_EQ(loose->object->localScale().x, 1.2f);
  // The word is tapped twice, so a warning given on each press or release would be counted more
  // than once.
  up(p);
  down(p);
  up(p);
  EXPECT_FLOAT_EQ(loose->object->localScale().x, 1);
  EXPECT_EQ(warningsAbout("LooseWord"), 1);
}

// ---- the drag prop ----

class DragTest : public PropsFixture {
 protected:
  void SetUp() override {
    PropsFixture::SetUp();
    crate = on<DragGO>("Crate");
    ASSERT_TRUE(crate);
    // The crate takes fingers only in its own room, and the base SetUp leaves nowRoom at 0.
    roomScr::nowRoom = 2;
  }
  kf::Vec3 at() { return crate->object->position(); }
  // Grabs the crate off its centre and drags the finger by `by`.
  void drag(kf::Vec2 by) {
    // The grip is off centre to tell a kept offset from a crate that jumps to the finger. Dragged
    // by (1.5, 1) from (2, 1), the crate must end at (3.5, 2); centred on the finger it would be
    // at (3.8, 1.8).
    const kf::Vec2 grip = at().xy() + kf::Vec2(0.3f, -0.2f);
    down(grip);
    slide(grip, grip + by);
  }
  DragGO* crate = nullptr;
};

TEST_F(DragTest, TheGripPointStaysUnderTheFingerAndSidewaysMotionGrinds) {
  const kf::Vec3 start = at();
  drag({1.5f, 1});
  EXPECT_NEAR(at().x, start.x + 1.5f, 1e-3f);
  EXPECT_NEAR(at().y, start.y + 1, 1e-3f);
  EXPECT_FLOAT_EQ(at().z, 0.5f);
  // The finger is still down at this point, since drag() does not lift it. Lifting it is what
  // stops the sound.
  EXPECT_TRUE(stone()->isPlaying());
  up(at().xy());
  EXPECT_FALSE(stone()->isPlaying());
}

TEST_F(DragTest, UpAndDownAloneDoesNotGrind) {
  drag({0, -1.5f});
  EXPECT_FALSE(stone()->isPlaying());
}

struct Bounds {
  const char* what;
  // A pair of zeros leaves that axis without bounds, so x can be free while y is held to 0 to 1.5.
  kf::Vec2 minMaxX, minMaxY;
  bool isX, isY;
  kf::Vec2 by;    // finger travel
  kf::Vec2 want;  // where the crate ends (it starts at (2, 1))
};

class DragBoundsTest : public DragTest, public ::testing::WithParamInterface<Bounds> {};

// The screen limit keeps the whole crate visible: a drag of 7 from x = 2 asks for 9, but half the
// crate's width inside the edge is 9.333 - 0.5 = 8.833. At the top it is 5.25 - 0.5 = 4.75. The
// crate's own bounds come before the screen: with 9.2 to 12 the same drag ends at 9.2, although a
// part of the crate is then out of view.
TEST_P(DragBoundsTest, TheCrateFollowsOnlyItsAxesAndStaysWithinItsBoundsAndTheScreen) {
  const Bounds c = GetParam();
  crate->minMaxX = c.minMaxX;
  crate->minMaxY = c.minMaxY;
  crate->isX = c.isX;
  crate->isY = c.isY;
  drag(c.by);
  EXPECT_NEAR(at().x, c.want.x, 1e-3f) << c.what;
  EXPECT_NEAR(at().y, c.want.y, 1e-3f) << c.what;
}

// The screen shows x from -9.33 to 9.33 and y from -5.25 to 5.25; the crate is 1 x 1 and the finger
// holds it 0.3 right of its centre, so a finger at the right edge would leave a part of it off.
INSTANTIATE_TEST_SUITE_P(
    Drag, DragBoundsTest,
    ::testing::Values(
        Bounds{"no bounds", {0, 0}, {0, 0}, true, true, {3, -2}, {5, -1}},
        Bounds{"x free while y is bound", {0, 0}, {0, 1.5f}, true, true, {3, 2}, {5, 1.5f}},
        Bounds{"x bound", {1, 3}, {0, 0}, true, true, {3, -1}, {3, 0}},
        Bounds{"bound below", {1.5f, 3}, {0, 0}, true, true, {-3, 0}, {1.5f, 1}},
        Bounds{"only x follows", {0, 0}, {0, 0}, true, false, {1, 2}, {3, 1}},
        Bounds{"only y follows", {0, 0}, {0, 0}, false, true, {1, 2}, {2, 3}},
        Bounds{"out at the right edge", {0, 0}, {0, 0}, true, true, {7, 0}, {8.833f, 1}},
        Bounds{"out at the top", {0, 0}, {0, 0}, true, true, {0, 4}, {2, 4.75f}},
        Bounds{"its bounds reach past the screen's edge",
               {9.2f, 12},
               {0, 0},
               true,
               true,
               {7, 0},
               {9.2f, 1}}));

TEST_F(DragTest, InAnotherRoomTheCrateTakesNoPressAndNoDrag) {
  const kf::Vec3 start = at();
  roomScr::nowRoom = 1;
  // The finger stays down after this, which the second half relies on.
  drag({1, 1});
  EXPECT_EQ(at(), start);
  EXPECT_FALSE(stone()->isPlaying());

  // The press was made in the other room: coming into the crate's room mid-drag does not apply it.
  roomScr::nowRoom = 2;
  // Goes on from where the finger was left: the grip offset (0.3, -0.2) plus the drag (1, 1) is
  // (1.3, 0.8).
  slide(start.xy() + kf::Vec2(1.3f, 0.8f), start.xy() + kf::Vec2(2, 2), 3);
  EXPECT_EQ(at(), start);
  up(start.xy());
}

TEST_F(DragTest, ACrateForEveryRoomWorksAnywhere) {
  // A workIn of 0 lifts the room check, so the crate moves although nowRoom is not its usual room.
  crate->workIn = 0;
  roomScr::nowRoom = 1;
  const kf::Vec3 start = at();
  drag({1, 0});
  EXPECT_NEAR(at().x, start.x + 1, 1e-3f);
}

// ---- the finger lift ----

struct LiftCase {
  const char* what;
  float liftY;    // local, bounds -1 to 2
  float fingerY;  // world
  float speed;
};

class LiftTest : public PropsFixture, public ::testing::WithParamInterface<LiftCase> {};

// Out of bounds, only the direction leading further out is blocked. At -1.2, below the floor of
// -1, a finger at -3 gives speed 0 but a finger at 0 gives 3, so the lift can always be brought
// back. A finger 0.1 away counts as being at the lift and gives no speed, which keeps it from
// trembling around the finger.
TEST_P(LiftTest, TheFingerDrivesTheLiftTowardsItButNotOutPastItsBounds) {
  const LiftCase c = GetParam();
  auto* lift = on<liftScr2>("Lift");
  lift->object->setPosition(-1, c.liftY);
  // The hook is called directly and no frame runs, so the lift is still at liftY when its speed is
  // read.
  lift->onPointerDrag({{0, 0}, {-1, c.fingerY}});
  EXPECT_FLOAT_EQ(lift->speed.y, c.speed) << c.what;
  EXPECT_FLOAT_EQ(lift->speed.x, 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Lift, LiftTest,
                         ::testing::Values(LiftCase{"finger above", 0, 2, 3},
                                           LiftCase{"finger below", 0, -2, -3},
                                           LiftCase{"finger at the lift", 0, 0.1f, 0},
                                           LiftCase{"below its floor, going down", -1.2f, -3, 0},
                                           LiftCase{"below its floor, coming back", -1.2f, 0, 3},
                                           LiftCase{"above its top, going up", 2.2f, 4, 0},
                                           LiftCase{"above its top, coming back", 2.2f, 0, -3}));

using LiftDriveTest = PropsFixture;

TEST_F(LiftDriveTest, AHeldFingerCarriesTheLiftAndLiftingItStopsTheLift) {
  auto* lift = on<liftScr2>("Lift");
  const kf::Vec2 grip{-1, 0};
  down(grip);
  move(grip + kf::Vec2(0, 2));
  runFor(0.3f);
  // A speed of 3 for 0.3 seconds makes 0.9. The tolerance leaves room for the steps that fall into
  // the frames of the press and the move.
  EXPECT_NEAR(lift->object->position().y, 0.9f, 0.15f);
  up(grip + kf::Vec2(0, 2));  // the steps of this frame still ran before the finger lifted
  const float risen = lift->object->position().y;
  runFor(0.3f);
  EXPECT_FLOAT_EQ(lift->object->position().y, risen);
  // The body's velocity has to be zero as well, or the lift would drift on in later steps.
  EXPECT_EQ(lift->rb->velocity(), kf::Vec2(0, 0));
}

// ---- the touch flag ----

using TouchFlagTest = PropsFixture;

TEST_F(TouchFlagTest, TheTouchFlagIsUpWhileAFingerRestsOnItsObject) {
  auto* flag = on<isTouch>("Stone");
  const kf::Vec2 p = flag->object->position().xy();
  down(p);
  EXPECT_TRUE(flag->tch);
  // A small move that stays on the object must not lower the flag.
  move(p + kf::Vec2(0.1f, 0));
  EXPECT_TRUE(flag->tch);
  up(p);
  EXPECT_FALSE(flag->tch);
}

// ---- the house door's action button ----

class HouseButtonTest : public PropsFixture {
 protected:
  void SetUp() override {
    PropsFixture::SetUp();
    porch = on<homeScr>("Porch");
    action = on<doItScr>("Porch/Action");
    ASSERT_TRUE(porch && action);
    // These hooks are statics and the lambdas hold a pointer to this fixture, so TearDown has to
    // clear them before the fixture is gone.
    doItScr::enterToHouse = [this] { ++entered; };
    doItScr::leaveHouse = [this] { ++left; };
  }
  void TearDown() override {
    doItScr::enterToHouse = nullptr;
    doItScr::leaveHouse = nullptr;
    PropsFixture::TearDown();
  }
  void showButton() {
    // The button is hidden until a character enters the porch, so a test that taps it has to come
    // through here first. The enter report is made by hand, and the box carries the Player tag to
    // count as a character.
    porch->onTriggerEnter(box({20, 0}, {1, 1}, "Player", "Player")->get<kf::Collider>());
    frame();
  }
  kf::Vec2 at() { return action->object->position().xy(); }
  float scale() { return action->object->localScale().x; }
  homeScr* porch = nullptr;
  doItScr* action = nullptr;
  int entered = 0, left = 0;
};

TEST_F(HouseButtonTest, TheButtonShowsWhileACharacterStandsBeforeTheDoor) {
  kf::Collider* hero = box({20, 0}, {1, 1}, "Player", "Player")->get<kf::Collider>();
  kf::Collider* crate = box({22, 0}, {1, 1}, "Crate")->get<kf::Collider>();
  porch->onTriggerEnter(crate);
  EXPECT_FALSE(action->object->activeSelf());
  porch->onTriggerEnter(hero);
  EXPECT_TRUE(porch->isOn);
  EXPECT_TRUE(action->object->activeSelf());
  // Something that never showed the button must not hide it when it leaves while the hero is still
  // there.
  porch->onTriggerExit(crate);
  EXPECT_TRUE(action->object->activeSelf());
  porch->onTriggerExit(hero);
  EXPECT_FALSE(porch->isOn);
  EXPECT_FALSE(action->object->activeSelf());
}

TEST_F(HouseButtonTest, ATapEntersTheHouseWithAClick) {
  showButton();
  EXPECT_FLOAT_EQ(scale(), 0.8f);
  down(at());
  // The button swells by a factor of 1.2 from its resting size, 0.8 * 1.2 = 0.96, and is not set
  // to a fixed scale.
  EXPECT_NEAR(scale(), 0.96f, 1e-5f);
  up(at());
  EXPECT_FLOAT_EQ(scale(), 0.8f);
  EXPECT_TRUE(tap()->isPlaying());
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(left, 0);

  // The id picks the hook: with 1 the same tap calls leaveHouse, and entered stays at 1.
  action->id = 1;
  down(at());
  up(at());
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(left, 1);
}

TEST_F(HouseButtonTest, SlidingOffTheButtonAndLiftingElsewhereNeitherEntersNorLeaves) {
  showButton();
  down(at());
  slide(at(), at() + kf::Vec2(2, 0), 3);
  // Leaving the button clears isOn and the swelling at once, so the lift that follows elsewhere
  // finds no press to complete.
  EXPECT_FALSE(action->isOn);
  EXPECT_FLOAT_EQ(scale(), 0.8f);
  up(at() + kf::Vec2(2, 0));
  EXPECT_EQ(entered, 0);
  EXPECT_FALSE(tap()->isPlaying());
}

TEST_F(HouseButtonTest, BeforeTheHouseIsThereATapIsOnlyAClick) {
  // SetUp has filled the hook, so it is emptied here. A tap must then skip the call but still play
  // its click and clear isOn.
  doItScr::enterToHouse = nullptr;
  showButton();
  down(at());
  up(at());
  EXPECT_TRUE(tap()->isPlaying());
  EXPECT_FALSE(action->isOn);
}

}  // namespace
