// The first room's two missing arrows: the springy spot that shakes the left one loose, the left
// one dragged onto its slot, and the right one found on the pause panel's Continue button.
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "rooms/room1/leftT.h"
#include "rooms/room1/rightT.h"
#include "rooms/room1/shaker.h"
#include "story/PauseSceneScr.h"
#include "story/roomCamera.h"
#include "tests/story/room1/Room1Fixture.h"

namespace {

class ShakerTest : public Room1Fixture {
 protected:
  void SetUp() override {
    Room1Fixture::SetUp();
    open(2);
    spot = on<shaker>("Room1/Part2/Spot");
    piece = on<rightT>("Room1/Part2/ArrowLeft");
    ASSERT_TRUE(spot && piece);
  }
  void hit() {
    spot->onTriggerEnter(heroCollider());
    frame();
  }
  float pieceY() { return piece->object->position().y; }
  shaker* spot = nullptr;
  rightT* piece = nullptr;
};

TEST_F(ShakerTest, LandingsFromTheSecondOnShakeAndLowerThePieceAndTheTenthDropsIt) {
  EXPECT_EQ(spot->i, 1);  // the hero stands on the spot from the start: that was the first
  EXPECT_FALSE(spot->shake);
  const float start = pieceY();
  for (int n = 2; n <= 10; ++n) {
    roomScr::instance->sBoom->stop();
    hit();
    EXPECT_EQ(spot->i, n);
    EXPECT_TRUE(spot->shake) << n;
    EXPECT_TRUE(roomScr::instance->sBoom->isPlaying()) << n;
    if (n < 10) {
      EXPECT_NEAR(pieceY(), start - shaker::kSink * float(n - 1), 1e-4f) << n;
    }
    if (n == 3) {
      EXPECT_EQ(caption(), text(8));
    }
  }
  EXPECT_EQ(caption(), text(9));
  EXPECT_TRUE(piece->fall);

  roomScr::instance->sBoom->stop();
  hit();
  EXPECT_EQ(spot->i, 10);
  EXPECT_FALSE(roomScr::instance->sBoom->isPlaying());
}

TEST_F(ShakerTest, TwoContactsInOneFrameAreOneHit) {
  spot->onTriggerEnter(heroCollider());
  spot->onTriggerEnter(heroCollider());
  frame();
  EXPECT_EQ(spot->i, 2);
}

TEST_F(ShakerTest, AShakeSwingsTheCameraAFewTimesAndSettlesItBack) {
  hit();
  float low = 0, high = 0;
  int frames = 0;
  while (spot->shake && frames < 200) {
    frame();
    ++frames;
    const float y = roomCamera::instance->tr->position().y;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  EXPECT_FALSE(spot->shake);
  EXPECT_GT(frames, 10);
  EXPECT_NEAR(high, 0.05f, 0.026f);
  EXPECT_NEAR(low, -0.05f, 0.026f);
  EXPECT_FLOAT_EQ(roomCamera::instance->tr->position().y, 0);
}

class LeftArrowTest : public ShakerTest {
 protected:
  void SetUp() override {
    ShakerTest::SetUp();
    for (int n = 2; n <= 10; ++n) hit();
    runFor(2);
    ASSERT_TRUE(piece->can);
  }
  kf::Vec2 pieceAt() { return piece->object->position().xy(); }
};

TEST_F(LeftArrowTest, ThePieceLandsAtItsRestHeight) {
  EXPECT_FLOAT_EQ(pieceY(), rightT::kRest);
  EXPECT_FALSE(piece->fall);
}

TEST_F(LeftArrowTest, APieceLetGoShortOfTheSlotStaysInFrontAndCanBeDraggedOnIntoIt) {
  const kf::Vec2 from = screenOf(pieceAt());
  const kf::Vec2 away = screenOf({0, 2});
  down(from);
  slideFinger(from, away, 10);
  up(away);
  EXPECT_NEAR(pieceAt().x, 0, 0.01f);
  EXPECT_NEAR(pieceAt().y, 2 + rightT::kLift, 0.01f);
  EXPECT_TRUE(piece->object->get<kf::BoxCollider>()->isTrigger);
  EXPECT_EQ(piece->object->get<kf::SpriteRenderer>()->sortingOrder, rightT::kHeldOrder);
  EXPECT_EQ(roomScr::progress, 2);

  // A finger sweeping over the slot and on delivers the piece as it passes.
  RoomUI* ui = RoomUI::instance;
  const kf::Vec2 slot = screenOf(piece->fin.xy() - kf::Vec2(0, rightT::kLift));
  const kf::Vec2 past = slot + (slot - screenOf(pieceAt())) * 0.5f;
  down(screenOf(pieceAt()));
  slideFinger(screenOf(pieceAt()), past, 30);
  up(past);
  EXPECT_FALSE(piece->object->activeSelf());
  EXPECT_TRUE(ui->b_left->activeSelf());
  EXPECT_EQ(stored(), 3);
  EXPECT_FALSE(ui->b_right->activeSelf());  // chapter 3 wants the other arrow found
}

class RightArrowTest : public Room1Fixture {
 protected:
  void SetUp() override {
    Room1Fixture::SetUp();
    open(3);
    piece = on<leftT>("Room1/Part3/ArrowRight");
    ASSERT_TRUE(piece);
    RoomUI::instance->clkPause();
    frames(16);
  }
  kf::Vec2 continueAt() { return piece->resume->position().xy(); }
  kf::SpriteRenderer* look() { return piece->object->get<kf::SpriteRenderer>(); }
  leftT* piece = nullptr;
};

TEST_F(RightArrowTest, TheHiddenPieceRidesOnContinueAndOnlyTheFirstPressRevealsIt) {
  EXPECT_FALSE(look()->enabled);
  const kf::Vec2 onButton = screenOf(piece->object->position().xy());
  EXPECT_NEAR(onButton.x, continueAt().x, 0.5f);
  EXPECT_NEAR(onButton.y, continueAt().y, 0.5f);

  down(continueAt());
  EXPECT_TRUE(look()->enabled);
  EXPECT_FALSE(piece->ist);
  EXPECT_TRUE(piece->aus->isPlaying());
  EXPECT_EQ(caption(), text(12));
  up(continueAt());

  piece->aus->stop();
  room1Scr::instance->setText("-");
  down(screenOf(piece->object->position().xy()));
  up(screenOf(piece->object->position().xy()));
  EXPECT_FALSE(piece->aus->isPlaying());
  EXPECT_EQ(caption(), "-");
}

TEST_F(RightArrowTest, DraggedFromContinueOntoTheEmptySlotItBringsTheRightButtonBack) {
  RoomUI* ui = RoomUI::instance;
  ASSERT_FALSE(ui->b_right->activeSelf());
  const kf::Vec2 slot = ui->b_right->position().xy();
  down(continueAt());
  slideFinger(continueAt(), slot, 20);
  up(slot);
  EXPECT_FALSE(piece->object->activeSelf());
  EXPECT_TRUE(ui->b_right->activeSelf());
  EXPECT_TRUE(piece->ausBlop->isPlaying());
  EXPECT_EQ(stored(), 4);
  EXPECT_EQ(caption(), text(13));
  EXPECT_EQ(engine.time.timeScale, 0);  // the panel stays until Continue is tapped

  // Solved before chapter 3's second line was due: that line never replaces chapter 4's.
  PauseSceneScr::instance->resumeGame();
  runFor(3);
  EXPECT_EQ(caption(), text(13));
}

// The pad's slots are where the pad shows them on every screen shape. Wider than 16:9 the pad
// stands in the bars beside the rooms, where a piece (kept in the shown world) cannot go: the
// finger brought over the slot puts it in all the same.
class ArrowOnEveryScreen : public Room1Fixture, public ::testing::WithParamInterface<kf::Vec2> {
 protected:
  void SetUp() override {
    Room1Fixture::SetUp();
    engine.platform().setScreenSize(GetParam());
  }
  void dragOnto(kf::Vec2 from, kf::Object* slot) {
    const kf::Vec2 to = slot->position().xy();
    down(from);
    slideFinger(from, to, 30);
    up(to);
  }
};

TEST_P(ArrowOnEveryScreen, TheLeftPieceGoesIntoItsSlot) {
  open(2);
  auto* spot = on<shaker>("Room1/Part2/Spot");
  auto* piece = on<rightT>("Room1/Part2/ArrowLeft");
  ASSERT_TRUE(spot && piece);
  for (int n = 2; n <= 10; ++n) {
    spot->onTriggerEnter(heroCollider());
    frame();
  }
  runFor(2);
  ASSERT_TRUE(piece->can);
  dragOnto(screenOf(piece->object->position().xy()), RoomUI::instance->b_left);
  EXPECT_FALSE(piece->object->activeSelf());
  EXPECT_TRUE(RoomUI::instance->b_left->activeSelf());
  EXPECT_EQ(stored(), 3);
}

TEST_P(ArrowOnEveryScreen, TheRightPieceGoesIntoItsSlot) {
  open(3);
  auto* piece = on<leftT>("Room1/Part3/ArrowRight");
  ASSERT_TRUE(piece);
  RoomUI::instance->clkPause();
  frames(16);
  dragOnto(piece->resume->position().xy(), RoomUI::instance->b_right);
  EXPECT_FALSE(piece->object->activeSelf());
  EXPECT_TRUE(RoomUI::instance->b_right->activeSelf());
  EXPECT_EQ(stored(), 4);
}

INSTANTIATE_TEST_SUITE_P(Screens, ArrowOnEveryScreen,
                         ::testing::Values(kf::Vec2{1280, 720}, kf::Vec2{2520, 1080},
                                           kf::Vec2{3840, 1080}, kf::Vec2{1440, 1080}));

}  // namespace
