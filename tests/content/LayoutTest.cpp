// The layout of every screen as shipped, on the three screen shapes (4:3, 16:9, 21:9) and in both
// languages: every chapter of the story, every level, the bonus world and the keyboard scene. On
// each, a chapter opens with its caption, a caption shows whole or not at all (never a fragment of
// another screen's caption at the edge), no caption lies under a control, what the puzzle needs
// lies clear of the controls, and no control covers another (LayoutProbe.h measures them).
//
// What a screen's puzzle needs is named here: for the story, a table of chapter -> objects; for
// the levels and the bonus world, the hero, every goal girl and touch target found by its
// behaviour, and the objects named in kSceneGoals for that scene file. A level that adds a goal of
// another kind adds its object's path there.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/LayoutProbe.h"
#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"
#include "menu/shell/GameScr.h"
#include "menu/shell/KeyboardScene.h"
#include "rooms/props/puzzle/DragGO.h"
#include "story/PlayerScr.h"
#include "story/roomCamera.h"
#include "story/roomScr.h"
#include "tests/core/GameFixture.h"

namespace {

struct Shape {
  const char* name;
  kf::Vec2 size;
};
const Shape kShapes[] = {{"4:3", {1024, 768}}, {"16:9", {1280, 720}}, {"21:9", {1680, 720}}};

// Objects by the end of their path ("H6/Trapdoor"), active or not.
const kf::Object* findPath(const kf::Engine& e, const std::string& tail) {
  const kf::Object* found = nullptr;
  e.forEachObject([&](kf::Object* o) {
    const std::string p = layout::pathOf(o);
    if (p == tail ||
        (p.size() > tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0 &&
         p[p.size() - tail.size() - 1] == '/'))
      found = o;
    return !found;
  });
  return found;
}

// What each chapter's puzzle needs in view from its first screen (besides the hero). The doors in
// the walls between two screens (room 1's to room 2) stand on the edge by design: they are walked
// through, not looked for; so do the doors of room 4, whose camera follows the hero: they scroll
// in at the edge as he walks toward them.
struct ChapterGoals {
  int chapter;
  std::vector<const char*> goals;
};
const ChapterGoals kStoryGoals[] = {
    {0, {"Part0/Start"}},
    {2, {"Part2/Spot", "Part2/ArrowLeft"}},
    {4, {"Part4/FakeKey"}},
    {8, {"Corridor/SuperKey"}},
    {9, {"Corridor/SuperKey"}},
    {11, {"Caption11/NotTouch", "Corridor/SuperKey"}},
    {12, {"Corridor/SuperKey"}},
    {13, {"World/Ball"}},
    {21, {"H0/Crate"}},
    {6, {"Room3/Button", "Room3/KeyPickup"}},
    {10, {"World/Button10"}},
    {14, {"Corridor/SuperKey"}},
    {15, {"Room5/Key", "Room5/Pot", "Room5/House/DoorArea"}},
    {16, {"Room5/Key", "Room5/Pot", "Room5/House/DoorArea"}},
    {17, {"Room5/Key", "Room5/Pot", "Room5/House/DoorArea"}},
    {18, {"Room5/House/DoorArea"}},
    {22, {"H2/Spikes"}},
    {23, {"H3/Key23", "H3/Door23"}},
    {24, {"H4/Word1", "H4/Word2", "H4/Word3", "H4/Word4"}},
    {26, {"H6/Trapdoor", "H6/Key26"}},
    {27, {"Part27/Button27"}},
};

// Every fault once, one a line.
void report(const std::set<std::string>& faults) {
  std::string text;
  for (const std::string& f : faults) text += f + "\n";
  EXPECT_TRUE(faults.empty()) << text;
}

// Chapters that open without a caption of their own: 21 is written once the hero is down, 27's
// once he is past the pillar; the house's last sections (25, 26) and the float of 34 have none.
bool quietOpening(int chapter) {
  for (int c : {21, 25, 26, 27, 34})
    if (c == chapter) return true;
  return false;
}

class StoryLayout : public GameFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine.loadBuildList(KF_CONTENT_DIR);
    MyConst::sound = 0;
  }
  void open(int chapter, const Shape& shape, int lang) {
    resetGameState();
    MyConst::sound = 0;
    MyConst::lang = lang;
    engine.prefs.setInt("lang", lang);
    engine.platform().setScreenSize(shape.size);
    engine.prefs.setInt("progress", chapter);
    ASSERT_TRUE(engine.loadSceneNow(1));
  }
  std::vector<const kf::Object*> goals(int chapter) {
    std::vector<const kf::Object*> out{PlayerScr::instance->object};
    for (const ChapterGoals& c : kStoryGoals)
      if (c.chapter == chapter)
        for (const char* g : c.goals) {
          const kf::Object* o = findPath(engine, g);
          EXPECT_NE(o, nullptr) << "chapter " << chapter << ": no object " << g;
          if (o) out.push_back(o);
        }
    return out;
  }
  // Whether a whole caption shows on the screen.
  bool showsACaption() {
    const layout::Box view = probe.view(engine);
    for (const layout::Item& c : probe.captions(engine))
      if (c.box.inside(view, 2)) return true;
    return false;
  }
  layout::Probe probe;
};

TEST_P(StoryLayout, ChapterOpensWithWholeCaptionsClearOfTheControls) {
  const int chapter = GetParam();
  std::set<std::string> all;
  for (const Shape& shape : kShapes)
    for (int lang : {0, 1}) {
      open(chapter, shape, lang);
      const std::string where =
          "chapter " + std::to_string(chapter) + " " + shape.name + (lang ? " ru" : " en");
      // As it opens, once its first captions are up, and a while later.
      for (int wait : {30, 90, 180}) {
        frames(wait);
        if (roomScr::progress != chapter) break;  // a chapter that moves on by itself
        std::istringstream lines(layout::faults(engine, probe, goals(chapter), where));
        for (std::string l; std::getline(lines, l);) all.insert(l);
        if (wait == 90 && !quietOpening(chapter) && !showsACaption())
          all.insert(where + ": no caption on its first screen");
      }
    }
  report(all);
}

INSTANTIATE_TEST_SUITE_P(EveryChapter, StoryLayout, ::testing::Range(0, 35));

// Screens reached by walking on from a chapter's start: the hero is put at the spot, the camera
// glides there, and the screen it shows then is checked as a chapter's first one is.
struct WalkOn {
  int chapter;
  kf::Vec2 at;
  std::vector<const char*> goals;
  bool dragCorners =
      false;  // the goals the finger drags are checked at each corner of their bounds
};
const WalkOn kWalkOns[] = {
    {33, {6, 0}, {}},               // floating left out of chapter 33 into 34: room 1's screen
    {33, {20, 0}, {}},              // chapter 33's own screen
    {5, {-16, 0}, {"Room2/Slab"}},  // room 2 from room 1
    {4, {-16, 0}, {"Part4/Platform"}, true},  // room 2 in chapter 4, with the block to push
    {3, {84.5, -1}, {"Floor4/Trapdoor"}},     // the secret at the stretch's end, its trapdoor
};

class WalkOnLayout : public StoryLayout {};

TEST_F(WalkOnLayout, ScreensWalkedOnToAreWholeAndClear) {
  std::set<std::string> all;
  for (const WalkOn& w : kWalkOns)
    for (const Shape& shape : kShapes)
      for (int lang : {0, 1}) {
        open(w.chapter, shape, lang);
        frames(30);
        PlayerScr::instance->Set(w.at.x, w.at.y);
        frames(2);
        for (int i = 0; i < 600 && roomCamera::instance->isMove; ++i) frames(1);
        frames(30);
        std::ostringstream where;
        where << "chapter " << w.chapter << " (now " << roomScr::progress << ") at " << w.at.x
              << " " << shape.name << (lang ? " ru" : " en");
        std::vector<const kf::Object*> goals;
        std::vector<DragGO*> drags;
        for (const char* g : w.goals) {
          kf::Object* o = const_cast<kf::Object*>(findPath(engine, g));
          EXPECT_NE(o, nullptr) << g;
          if (!o) continue;
          goals.push_back(o);
          if (auto* d = o->get<DragGO>(); d && w.dragCorners) drags.push_back(d);
        }
        std::istringstream lines(layout::faults(engine, probe, goals, where.str()));
        for (std::string l; std::getline(lines, l);) all.insert(l);
        // A prop the finger drags is clear wherever its bounds let it go.
        for (DragGO* d : drags)
          for (float x : {d->minMaxX.x, d->minMaxX.y})
            for (float y : {d->minMaxY.x, d->minMaxY.y}) {
              d->object->setPosition({x, y, 0});
              std::ostringstream at;
              at << where.str() << " with " << d->object->name << " at " << x << " " << y;
              std::istringstream more(layout::faults(engine, probe, goals, at.str()));
              for (std::string l; std::getline(more, l);) all.insert(l);
            }
      }
  report(all);
}

// Where the camera follows the hero (room 4 and the house's first section), it sweeps past the
// captions: none may show cut at any point of the walk, from well left of the chapter's start to
// well right of it.
class FollowLayout : public StoryLayout {};

TEST_P(FollowLayout, CaptionsFadeBeforeTheEdgeCutsThem) {
  const int chapter = GetParam();
  std::set<std::string> all;
  for (const Shape& shape : kShapes)
    for (int lang : {0, 1}) {
      open(chapter, shape, lang);
      frames(30);
      const kf::Vec3 start = PlayerScr::instance->object->position();
      for (float dx = -12; dx <= 24; dx += 0.25f) {
        // In the house the hero goes no further left than its door.
        const float x = chapter >= 19 ? std::max(start.x + dx, -6.5f) : start.x + dx;
        PlayerScr::instance->Set(x, start.y + 0.3f);
        frames(2);
        std::ostringstream where;
        where << "chapter " << chapter << " (now " << roomScr::progress << ") " << shape.name
              << (lang ? " ru" : " en") << " hero x " << x;
        std::istringstream lines(layout::faults(engine, probe, {}, where.str(), false));
        for (std::string l; std::getline(lines, l);) all.insert(l);
      }
    }
  report(all);
}

INSTANTIATE_TEST_SUITE_P(FollowingCamera, FollowLayout,
                         ::testing::Values(7, 8, 9, 10, 11, 12, 13, 14, 19, 20, 21));

// The goals of a level or of the bonus world: the hero, every object carrying one of these
// behaviours, every object tagged "goal", and the objects named for its scene file here.
const char* const kGoalBehaviours[] = {
    "lvlPlayerScr",    // the hero's start
    "lvlGirlScr",      // the girl who ends the level
    "touchLevel5",     // level 5's flowers
    "doitLastLelvel",  // level 9's floor button
    "levelButtons",    // level 4's letters to tap
    "levelReplaseStuff", "level8stuff", "bonusGirl", "bonusLastGirl",
};
struct SceneGoals {
  const char* file;  // as the build list names it
  std::vector<const char*> goals;
};
const SceneGoals kSceneGoals[] = {
    {"scenes/levels/level9.json", {"Door"}},
};

class SceneLayout : public GameFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine.loadBuildList(KF_CONTENT_DIR);
  }
  void open(int index, const Shape& shape, int lang) {
    resetGameState();
    MyConst::sound = 0;
    MyConst::lang = lang;
    LocScr::setLaguage(lang);
    engine.prefs.setInt("lang", lang);
    engine.platform().setScreenSize(shape.size);
    ASSERT_TRUE(engine.loadSceneNow(index));
  }
  std::vector<const kf::Object*> goals(int index) {
    std::vector<const kf::Object*> out;
    engine.forEachObject([&](kf::Object* o) {
      bool goal = o->tag == "goal";
      for (const char* b : kGoalBehaviours) goal = goal || o->get(b) != nullptr;
      if (goal) out.push_back(o);
      return true;
    });
    for (const SceneGoals& s : kSceneGoals)
      if (engine.build.scenes[size_t(index)] == s.file)
        for (const char* g : s.goals) {
          const kf::Object* o = findPath(engine, g);
          EXPECT_NE(o, nullptr) << s.file << ": no object " << g;
          if (o) out.push_back(o);
        }
    return out;
  }
  layout::Probe probe;
};

TEST_P(SceneLayout, OpensWithWholeCaptionsAndGoalsClearOfTheControls) {
  const int index = GetParam();
  std::set<std::string> all;
  for (const Shape& shape : kShapes)
    for (int lang : {0, 1}) {
      open(index, shape, lang);
      const std::string where =
          engine.build.scenes[size_t(index)] + " " + shape.name + (lang ? " ru" : " en");
      for (int wait : {30, 90, 180}) {
        frames(wait);
        std::istringstream lines(layout::faults(engine, probe, goals(index), where));
        for (std::string l; std::getline(lines, l);) all.insert(l);
      }
      // Goals that a later phase of the level brings out (level 9's floor button and door), shown
      // where they will stand.
      std::vector<const kf::Object*> later = goals(index);
      for (const kf::Object* g : later)
        for (auto* o = const_cast<kf::Object*>(g); o; o = o->parent())
          if (!o->activeSelf()) o->setActive(true);
      std::istringstream lines(layout::faults(engine, probe, later, where + " (later goals)"));
      for (std::string l; std::getline(lines, l);) all.insert(l);
    }
  report(all);
}

// Levels 1 to 9 (build indexes 3 to 11) and the bonus world (13).
INSTANTIATE_TEST_SUITE_P(LevelsAndBonus, SceneLayout,
                         ::testing::Values(3, 4, 5, 6, 7, 8, 9, 10, 11, 13));

// The keyboard scene: the board, once up, stands clear of the pad (and the pad of it).
TEST_F(SceneLayout, TheShellsKeyboardAndPadNeverCoverEachOther) {
  std::set<std::string> all;
  for (const Shape& shape : kShapes)
    for (int lang : {0, 1}) {
      open(0, shape, lang);
      ASSERT_TRUE(engine.loadSceneNow("shell"));
      frames(2);
      ASSERT_NE(GameScr::instance, nullptr);
      GameScr::instance->clkKeyboard();
      for (int i = 0; i < 120 && !(KeyboardScene::instance && KeyboardScene::instance->isShow); ++i)
        frames(1);
      ASSERT_TRUE(KeyboardScene::instance && KeyboardScene::instance->isShow);
      const std::string where = std::string("shell ") + shape.name + (lang ? " ru" : " en");
      std::vector<const kf::Object*> board{KeyboardScene::instance->nowBoard};
      std::istringstream lines(layout::faults(engine, probe, {}, where));
      for (std::string l; std::getline(lines, l);) all.insert(l);
      // The board's own panel, not only its keys, is clear of every pad button.
      const layout::Box panel =
          layout::mapped(board[0], board[0]->rect()->resolvedSize(), board[0]->rect()->pivot);
      for (const layout::Item& c : probe.controls(engine))
        if (c.what.find("Keyboard") == std::string::npos && panel.overlaps(c.box))
          all.insert(where + ": the keyboard covers " + c.what);
    }
  report(all);
}

}  // namespace
