// resetGameState() puts back every process-wide value the game keeps, wherever it is declared.
#include <gtest/gtest.h>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/physics/Physics.h"
#include "localisation/LocScr.h"
#include "localisation/LocText.h"
#include "story/CorpseScr.h"
#include "story/RoomUI.h"
#include "story/roomScr.h"

// Every value is first moved away from the one expected later, so each check passes only if the
// reset wrote that value. A new process-wide value needs a line in both halves: one that disturbs
// it and one that checks it.
TEST(GameState, AResetLeavesWhatAFreshProcessFinds) {
  MyConst::lang = 0;
  MyConst::sound = MyConst::music = 0;
  MyConst::playingLevel = 7;
  MyConst::flag5_3 = true;
  MyConst::isKeyOn23 = 2;
  MyConst::pX = 0.5f;
  roomScr::progress = 21;
  roomScr::nowRoom = 2;
  roomScr::isBoy = roomScr::isAuto = false;
  roomScr::isSwitch = true;
  RoomUI::block = RoomUI::block_r = true;
  CorpseScr::isShow = true;
  // Language 0 fills the text table, which gives the later check for an empty first entry
  // something to clear.
  LocScr::setLaguage(0);
  LocText::narratorColor = kf::Color{1, 0, 0, 1};
  // Sideways gravity differs from the default in both components, so restoring only one would
  // show.
  kf::PhysicsWorld::gravity = {9.81f, 0};

  resetGameState();

  EXPECT_EQ(MyConst::lang, 1);
  EXPECT_EQ(MyConst::sound, 1);
  EXPECT_EQ(MyConst::music, 1);
  EXPECT_EQ(MyConst::playingLevel, 1);
  EXPECT_FALSE(MyConst::flag5_3);
  EXPECT_EQ(MyConst::isKeyOn23, 0);
  EXPECT_EQ(MyConst::pX, 0);
  EXPECT_EQ(roomScr::progress, 0);
  EXPECT_EQ(roomScr::nowRoom, 0);
  EXPECT_TRUE(roomScr::isBoy && roomScr::isAuto);
  EXPECT_FALSE(roomScr::isSwitch);
  EXPECT_FALSE(RoomUI::block || RoomUI::block_r);
  EXPECT_FALSE(CorpseScr::isShow);
  EXPECT_TRUE(LocScr::text[0].empty());  // no language loaded
  EXPECT_FALSE(LocText::narratorColor.has_value());
  EXPECT_EQ(kf::PhysicsWorld::gravity, kf::Vec2(0, -9.81f));
}
