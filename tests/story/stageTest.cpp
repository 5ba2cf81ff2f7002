// The rooms as the director sees them: a stage registered for a chapter gets that chapter's
// cells and the pad's, the restart button's and the camera's calls; a chapter whose stage is not
// in the scene is reported and laid out without it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "story/RoomUI.h"
#include "story/Stage.h"
#include "story/chapterTable.h"
#include "tests/story/StoryFixture.h"
#include "tests/story/StoryUiFixture.h"

namespace {

// Records every call it gets, with where the hero stood at the time.
class FixtureStage : public Stage {
 public:
  struct Call {
    int chapter;
    Cell cell;
    kf::Vec3 heroAt;
  };
  std::vector<Call> calls;
  std::vector<int> jumps;
  int broken = 0, secrets = 0, restarts = 0, chasesOver = 0;
  KeyChase chased;

  void layOut(int chapter, Cell cell) override {
    calls.push_back({chapter, cell, PlayerScr::instance->body.tr->position()});
  }
  void jumpedTo(int chapter) override { jumps.push_back(chapter); }
  KeyChase chase() const override { return chased; }
  void chaseOver() override { ++chasesOver; }
  void padBroken() override { ++broken; }
  void padSecret() override { ++secrets; }
  void restart() override { ++restarts; }
};

// The error lines written while it lives.
struct ErrorLog {
  std::vector<std::string> lines;
  ErrorLog() {
    kf::log::setSink([this](kf::log::Level l, const std::string& s) {
      if (l == kf::log::Level::Error) lines.push_back(s);
    });
  }
  ~ErrorLog() { kf::log::setSink(nullptr); }
};

class StageTest : public StoryFixture {
 protected:
  void TearDown() override { resetGameState(); }
};

// The chapters each room's stage is given: its own, and no other room's.
struct Owned {
  StageId id;
  std::set<int> chapters;
};

class StageCells : public StageTest, public ::testing::WithParamInterface<Owned> {};

TEST_P(StageCells, AreTheRoomsOwn) {
  const Owned& o = GetParam();
  open(36);
  FixtureStage stage;
  stages::add(o.id, &stage);
  std::set<int> got;
  for (int c = 0; c <= 35; ++c) {
    stage.calls.clear();
    director().loadlLevel(c);
    for (const FixtureStage::Call& call : stage.calls) {
      EXPECT_EQ(call.chapter, c == 35 ? 0 : c);
      got.insert(call.chapter);
    }
    if (!stage.calls.empty()) {
      // Its First cell before the characters are placed, its Last cell once they are.
      ASSERT_EQ(stage.calls.size(), 2u) << c;
      EXPECT_EQ(stage.calls[0].cell, Stage::Cell::First);
      EXPECT_EQ(stage.calls[1].cell, Stage::Cell::Last);
      const kf::Vec2 at = chapters::row(c)->hero;
      EXPECT_FLOAT_EQ(stage.calls[1].heroAt.x, at.x) << c;
      EXPECT_FLOAT_EQ(stage.calls[1].heroAt.y, at.y) << c;
    }
  }
  EXPECT_EQ(got, o.chapters);
}

INSTANTIATE_TEST_SUITE_P(Rooms, StageCells,
                         ::testing::Values(Owned{StageId::Room4, {6, 8, 9, 10, 11, 12, 13, 14}},
                                           Owned{StageId::Room5, {16}},
                                           Owned{StageId::House, {19, 20, 21, 22, 23, 24, 25, 26}},
                                           Owned{StageId::Last, {32, 33, 34}},
                                           Owned{StageId::Reset, {}}, Owned{StageId::Ride, {}}));

TEST_F(StageTest, TheFirstCellRunsBeforeTheHeroIsPlaced) {
  open(36);
  FixtureStage house;
  stages::add(StageId::House, &house);
  hero().Set(5, 5);
  director().loadlLevel(22);
  ASSERT_EQ(house.calls.size(), 2u);
  EXPECT_FLOAT_EQ(house.calls[0].heroAt.x, 5);
  EXPECT_FLOAT_EQ(house.calls[1].heroAt.x, 48);
}

TEST_F(StageTest, AMissingStageIsReportedAndTheRestOfTheRowLaidOut) {
  open(36);
  ErrorLog log;
  director().loadlLevel(19);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("chapter 19"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("the house"), std::string::npos) << log.lines[0];
  EXPECT_FLOAT_EQ(hero().body.tr->position().x, -2.5f);
  EXPECT_TRUE(obj("Floor3")->activeSelf());
  // A row without a room's cells needs no stage.
  director().loadlLevel(27);
  director().loadlLevel(7);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(StageTest, AWithdrawnOrReplacedStageIsNotCalled) {
  open(36);
  FixtureStage first, second;
  stages::add(StageId::Last, &first);
  stages::add(StageId::Last, &second);  // a reloaded scene's room comes before the old one goes
  stages::remove(StageId::Last, &first);
  director().loadlLevel(32);
  EXPECT_TRUE(first.calls.empty());
  EXPECT_EQ(second.calls.size(), 2u);
  stages::remove(StageId::Last, &second);
  EXPECT_EQ(stages::find(StageId::Last), nullptr);
  ErrorLog log;
  director().loadlLevel(32);
  EXPECT_EQ(second.calls.size(), 2u);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(StageTest, AStageWhoseObjectIsGoneCountsAsMissing) {
  open(36);
  FixtureStage stage;
  PlayerScr* owner = &hero();  // any behaviour carries it here
  stages::add(StageId::Room5, &stage, owner);
  EXPECT_EQ(stages::find(StageId::Room5), &stage);
  engine.destroy(owner->object);
  EXPECT_EQ(stages::find(StageId::Room5), nullptr);
}

TEST_F(StageTest, TheDirectorsJumpToChapter6GoesToRoom4) {
  open(36);
  FixtureStage room4;
  stages::add(StageId::Room4, &room4);
  director().plus(6);
  director().plus(15);
  EXPECT_EQ(room4.jumps, std::vector<int>{6});
}

TEST_F(StageTest, Chapter14sCameraFollowsRoom4sKeyAndTellsItWhenItIsBack) {
  open(14);
  FixtureStage room4;
  stages::add(StageId::Room4, &room4);
  kf::Object* key = box({100, 10}, {1, 1});
  room4.chased = {key, 0};
  const float before = camera().x;
  frame();
  EXPECT_GT(camera().x, before);  // towards the key, far to the right of the hero
  room4.chased = {key, 2};
  runFor(3);
  EXPECT_NEAR(camera().x, hero().body.tr->position().x + 1, 1e-3f);
  EXPECT_GE(room4.chasesOver, 1);
}

class StagePadTest : public StoryUiFixture {};

TEST_F(StagePadTest, ThePadsCallsGoToTheLastRoomsStage) {
  FixtureStage last;
  stages::add(StageId::Last, &last);
  roomScr::progress = 32;
  ui->b_left->setActive(false);
  ui->b_right->setActive(false);
  ui->iu = RoomUI::kPressesToBreak - 1;
  ui->clkUp();
  EXPECT_EQ(last.broken, 1);
  ui->lastestLevel = true;
  ui->lint = 5;
  ui->clkUp();
  EXPECT_EQ(last.secrets, 1);
}

TEST_F(StagePadTest, RestartGoesToTheResetServiceWhenThereIsOne) {
  FixtureStage reset;
  stages::add(StageId::Reset, &reset);
  ui->clkRestart();
  EXPECT_EQ(reset.restarts, 1);
}

}  // namespace
