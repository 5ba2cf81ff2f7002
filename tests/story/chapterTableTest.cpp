// The chapter table: opening the story at a stored chapter lays out exactly that chapter's row.
// The rows below are the model; the data of story/chapterTable.h is held to it and laid out.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "story/chapterTable.h"
#include "tests/story/StoryFixture.h"

namespace {

// Common ground for the layout tests: bare() opens the scene with nothing laid out, the test calls
// loadlLevel, and the helpers report which floor groups and which part are now on. Since no frame
// runs after loadlLevel, positions are read just as the layout left them.
class chapterTableTest : public StoryFixture {
 protected:
  // A scene in which nothing has been laid out yet (chapter 36 lays out nothing).
  void bare() {
    open(36);
    // roomIdx is static and not tied to the scene just opened, so it is set by hand to give each
    // layout the same start.
    roomScr::roomIdx = 0;
  }
  // Gives the numbers of the active floor groups. Floor0 to Floor4 must all exist in the scene,
  // since obj returns null for a name it does not find.
  std::set<int> activeFloors() {
    std::set<int> on;
    for (int i = 0; i < 5; ++i)
      if (obj("Floor" + std::to_string(i))->activeSelf()) on.insert(i);
    return on;
  }
  // Gives the lowest active part, or -1 for none. A second active part with a higher number would
  // go unnoticed.
  int activePart() {
    for (int i = 0; i < 6; ++i)
      if (obj("Part" + std::to_string(i))->activeSelf()) return i;
    return -1;
  }
};

struct Row {
  int chapter;
  std::set<int> floors;
  int part;  // -1 none
  kf::Vec2 hero;
  bool facesLeft;
  kf::Vec2 cameraAt;
  float music;  // -1: left as it was
};

class ChapterRows : public chapterTableTest, public ::testing::WithParamInterface<Row> {};

TEST_P(ChapterRows, LayOutTheirRow) {
  const Row& r = GetParam();
  bare();
  // A volume that no row uses, so a row with music at -1 can be seen to leave it alone: chapter 7
  // must still read 0.42 afterwards.
  director().music->setVolume(0.42f);
  roomScr::progress = r.chapter;
  director().loadlLevel(r.chapter);
  EXPECT_EQ(activeFloors(), r.floors);
  EXPECT_EQ(activePart(), r.part);
  EXPECT_FLOAT_EQ(hero().body.tr->position().x, r.hero.x);
  EXPECT_FLOAT_EQ(hero().body.tr->position().y, r.hero.y);
  EXPECT_EQ(hero().body.m_FacingRight, !r.facesLeft);
  EXPECT_FLOAT_EQ(camera().x, r.cameraAt.x);
  EXPECT_FLOAT_EQ(camera().y, r.cameraAt.y);
  EXPECT_FLOAT_EQ(camera().z, -10);
  EXPECT_FLOAT_EQ(director().music->volume, r.music < 0 ? 0.42f : r.music);
}

// Written out by hand rather than taken from the chapter data, so an accidental change there shows
// up as a difference. Only some chapters are listed; EveryRowLaysOutItsData goes through the
// others.
const Row kModel[] = {Row{0, {0}, 0, {0, 0}, false, {0, 0}, 0},
                      Row{1, {0}, 1, {0, 0}, false, {0, 0}, 0.1f},
                      Row{2, {0, 4}, 2, {0, 0}, false, {0, 0}, 0.2f},
                      Row{4, {0, 4}, 4, {0, 0}, false, {0, 0}, 0.5f},
                      Row{5, {0, 4}, 4, {0, 0}, false, {0, 0}, 0.7f},
                      Row{6, {0, 1, 4}, -1, {-26, 0.5f}, false, {-32, 0}, 1},
                      Row{7, {1}, -1, {-34.5f, 8.8f}, false, {-32, 10.5f}, -1},
                      Row{9, {1}, -1, {-18, 10}, false, {-16, 10.5f}, -1},
                      Row{14, {1}, -1, {59, 9}, false, {-16, 10.5f}, -1},
                      Row{15, {2}, -1, {66, 19}, false, {67, 21}, -1},
                      Row{18, {2}, -1, {61, 19}, false, {67, 21}, -1},
                      Row{19, {3}, -1, {-2.5f, -2}, false, {0, 0}, -1},
                      Row{22, {3}, -1, {48, 0}, false, {51.5f, 0}, -1},
                      Row{26, {3}, -1, {134, -1.6f}, false, {141, 0}, -1},
                      Row{27, {4}, -1, {79.5f, -1.7f}, false, {80, 0}, -1},
                      Row{28, {4}, -1, {71, -1.6f}, true, {64, 0}, -1},
                      Row{31, {4}, -1, {23, -1.6f}, true, {16, 0}, -1},
                      Row{34, {4}, -1, {7.5f, 0}, true, {0, 0}, -1}};

INSTANTIATE_TEST_SUITE_P(Table, ChapterRows, ::testing::ValuesIn(kModel));

// Turns a bit mask into the set of its bit numbers, bit i standing for floor group i. The value 19
// is 16 + 2 + 1 and gives 0, 1 and 4, the floors of chapter 6.
std::set<int> groupsOf(unsigned bits) {
  std::set<int> s;
  for (int i = 0; i < 32; ++i)
    if (bits & (1u << i)) s.insert(i);
  return s;
}

// The data says what the model rows say, and has a row for every chapter and no more.
TEST(ChapterData, AgreesWithTheModelRows) {
  for (const Row& m : kModel) {
    SCOPED_TRACE(m.chapter);
    const chapters::ChapterRow* r = chapters::row(m.chapter);
    ASSERT_NE(r, nullptr);
    // The data keeps its floors in two masks, while the model knows only the final result, so the
    // two are joined before comparing.
    EXPECT_EQ(groupsOf(r->floors | r->floorsAfter), m.floors);
    EXPECT_EQ(r->part, m.part);
    EXPECT_EQ(r->hero, m.hero);
    EXPECT_EQ(r->heroFacesLeft, m.facesLeft);
    EXPECT_FLOAT_EQ(r->music, m.music);
  }
  for (int c = 0; c < 35; ++c) EXPECT_NE(chapters::row(c), nullptr) << c;
  EXPECT_EQ(chapters::row(35), nullptr);  // the loader lays chapter 0 out for it
  EXPECT_EQ(chapters::row(-1), nullptr);
}

// Every row, laid out in a bare scene, puts things where its data says.
TEST_F(chapterTableTest, EveryRowLaysOutItsData) {
  for (int c = 0; c < chapters::kCount; ++c) {
    SCOPED_TRACE(c);
    // Dereferenced without a check, which relies on every chapter below kCount having a row.
    const chapters::ChapterRow& r = *chapters::row(c);
    bare();
    director().loadlLevel(c);
    EXPECT_EQ(activeFloors(), groupsOf(r.floors | r.floorsAfter));
    EXPECT_EQ(activePart(), r.part);
    EXPECT_EQ(hero().body.tr->position().x, r.hero.x);
    EXPECT_EQ(hero().body.tr->position().y, r.hero.y);
    EXPECT_EQ(hero().body.m_FacingRight, !r.heroFacesLeft);
    EXPECT_EQ(hero().body.rb->gravityScale, r.heroFloats ? 0 : 1);
    if (r.girl) {
      ASSERT_NE(girlScr::instance, nullptr);
      EXPECT_TRUE(girlScr::instance->object->activeSelf());
      EXPECT_EQ(girlScr::instance->body.tr->position().x, r.girlAt.x);
      EXPECT_EQ(girlScr::instance->body.tr->position().y, r.girlAt.y);
      EXPECT_EQ(girlScr::instance->body.m_FacingRight, !r.girlFacesLeft);
    }
    // Keep and AimOnly do not place the camera, so its position says nothing about such a row.
    if (r.cam != chapters::Cam::Keep && r.cam != chapters::Cam::AimOnly) {
      EXPECT_EQ(camera().x, r.camAt.x);
      // With camTopAtZero the height is worked out from the screen, so camAt.y is not the value to
      // expect.
      if (!r.camTopAtZero) {
        EXPECT_EQ(camera().y, r.camAt.y);
      }
    }
    // camVec is checked separately from the camera's position: AimOnly sets it without moving the
    // camera, as chapter 21 shows further down.
    if (r.cam == chapters::Cam::SetCam || r.cam == chapters::Cam::Aim ||
        r.cam == chapters::Cam::AimOnly) {
      EXPECT_EQ(director().camVec.x, r.camAt.x);
      if (!r.camTopAtZero) {
        EXPECT_EQ(director().camVec.y, r.camAt.y);
      }
    }
  }
}

TEST_F(chapterTableTest, Chapter35LaysOutChapter0AndResetsTheFire) {
  bare();
  engine.prefs.setInt("fire", 1);
  // Moves the hero away from chapter 0's place, so that finding him at x = 0 proves a layout took
  // place.
  hero().Set(50, 3);
  roomScr::progress = 35;
  director().loadlLevel(35);
  EXPECT_EQ(engine.prefs.getInt("fire", -1), 0);
  EXPECT_EQ(activeFloors(), std::set<int>{0});
  EXPECT_EQ(activePart(), 0);
  EXPECT_FLOAT_EQ(hero().body.tr->position().x, 0);
  // Only the layout is borrowed from chapter 0; the chapter itself must stay 35.
  EXPECT_EQ(roomScr::progress, 35);
}

struct FireCase {
  int chapter;
  int fireAfter;
  bool laysOut;
};

class FireReset : public chapterTableTest, public ::testing::WithParamInterface<FireCase> {};

TEST_P(FireReset, UpToChapter16) {
  const FireCase& c = GetParam();
  bare();
  engine.prefs.setInt("fire", 1);
  hero().Set(50, 3);
  director().loadlLevel(c.chapter);
  EXPECT_EQ(engine.prefs.getInt("fire", -1), c.fireAfter);
  // No layout tested here puts the hero at x = 50, so still standing there means that nothing was
  // laid out.
  EXPECT_EQ(hero().body.tr->position().x != 50, c.laysOut);
  if (!c.laysOut) {
    EXPECT_TRUE(activeFloors().empty());
  }
}

// The reset goes by the chapter number and not by whether a layout exists: -1 clears the fire but
// lays nothing out, while 17 is laid out and keeps it. Chapters 16 and 17 are the two sides of the
// limit.
INSTANTIATE_TEST_SUITE_P(Chapters, FireReset,
                         ::testing::Values(FireCase{16, 0, true}, FireCase{17, 1, true},
                                           FireCase{18, 1, true}, FireCase{-1, 0, false},
                                           FireCase{36, 1, false}));

TEST_F(chapterTableTest, Chapter21BringsTheGirlAndLeavesTheCameraAlone) {
  bare();
  // Puts the camera somewhere the layout would not, so that x = 30 afterwards shows it was left
  // alone while camVec went to 0.
  director().SetCam(30, 5);
  director().loadlLevel(21);
  EXPECT_FLOAT_EQ(camera().x, 30);
  EXPECT_FLOAT_EQ(director().camVec.x, 0);
  EXPECT_FLOAT_EQ(director().camVec.y, 0);
  ASSERT_NE(girlScr::instance, nullptr);
  EXPECT_TRUE(girlScr::instance->object->activeSelf());
  EXPECT_FLOAT_EQ(girlScr::instance->body.tr->position().x, 18);
  EXPECT_FLOAT_EQ(hero().body.tr->position().x, 20);
}

TEST_F(chapterTableTest, GirlFacesLeftInTheLaterHouseSections) {
  bare();
  director().loadlLevel(24);
  EXPECT_FLOAT_EQ(girlScr::instance->body.tr->position().x, 103);
  EXPECT_FLOAT_EQ(girlScr::instance->body.tr->position().y, -0.4f);
  EXPECT_FALSE(girlScr::instance->body.m_FacingRight);
}

TEST_F(chapterTableTest, Chapter23HandsTheKeyToTheGirlOnlyAfterTheSharePage) {
  for (int flag : {1, 2}) {
    bare();
    // Set after bare(), so that opening the scene cannot change the flag before the layout reads
    // it. A 2 gives the girl the key and is used up, becoming 0; a 1 gives nothing and stays.
    MyConst::isKeyOn23 = flag;
    director().loadlLevel(23);
    ASSERT_NE(girlScr::instance, nullptr);
    EXPECT_EQ(girlScr::instance->key, flag == 2);
    EXPECT_EQ(MyConst::isKeyOn23, flag == 2 ? 0 : 1);
  }
}

TEST_F(chapterTableTest, Chapter25PutsTheTopOfTheScreenAtZero) {
  engine.platform().setScreenSize({1280, 720});  // 16:9: nine units high
  bare();
  director().loadlLevel(25);
  EXPECT_FLOAT_EQ(camera().x, 120);
  // The camera's position is the middle of the view: with the top at 0 and a height of 9, the
  // middle lies at -9 / 2 = -4.5.
  EXPECT_NEAR(camera().y, -4.5f, 1e-4f);
}

TEST_F(chapterTableTest, Chapters33And34StopTheHerosGravity) {
  // Chapter 32 is the counterexample that keeps normal gravity. Each pass opens the scene again,
  // so a scale of 0 cannot carry over from the chapter before.
  for (int chapter : {32, 33, 34}) {
    bare();
    director().loadlLevel(chapter);
    EXPECT_EQ(hero().body.rb->gravityScale, chapter == 32 ? 1 : 0) << chapter;
  }
}

TEST_F(chapterTableTest, OpeningAStoredChapter) {
  // Unlike the tests above, this goes through the whole start and one frame. The chapter 9 row
  // puts the camera at x = -16 and the hero at -18, so the -17 below comes from the start and not
  // from the table.
  open(9);
  // The start corrects the upper row's camera to the hero.
  EXPECT_FLOAT_EQ(camera().x, -17);
  EXPECT_FLOAT_EQ(camera().y, 10.5f);
  EXPECT_TRUE(director().isStart);
  EXPECT_EQ(roomScr::progress, 9);
}

}  // namespace
