// The story's pad and its chapter routings, the help window with its skip, the switch, the
// restart and the pad's layouts, on the real interface content.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "story/PauseSceneScr.h"
#include "story/StoryUiFixture.h"

namespace {

using RoomUiTest = StoryUiFixture;
using Op = void (RoomUI::*)();

// Preloaded into both characters' speeds so that a command that writes 0 can be told from one that
// writes nothing. The table below expects only 0, 4, -4, 5, -5 or this value, so a new walking
// speed of 1 would blind these checks.
constexpr float kUnchanged = 1;  // a walking speed no command gives

bool shown(kf::Object* o) { return o->activeSelf(); }

// Each row sets the whole state the pad reads, so rows do not depend on each other's order. Where
// a row leaves a character at kUnchanged, the press must not have written that speed at all. In
// chapter 26 with the hero in control, for example, left must give the girl -4 while the hero
// still reads 1.
TEST_F(RoomUiTest, ThePadDrivesTheCharactersTheChapterNames) {
  struct Case {
    const char* what;
    int chapter;
    bool boy;
    bool heldL, heldR;
    Op op;
    float hero, girl;  // speeds after the press
  };
  const Case cases[] = {
      {"chapter 5, right held: left stops", 5, true, false, true, &RoomUI::clkLeft, 0, kUnchanged},
      {"chapter 8, right held: left walks", 8, true, false, true, &RoomUI::clkLeft, -5, kUnchanged},
      {"chapter 5, left held: right stops", 5, true, true, false, &RoomUI::clkRight, 0, kUnchanged},
      {"chapter 8, left held: right walks", 8, true, true, false, &RoomUI::clkRight, 5, kUnchanged},
      {"chapter 31, right held: left stops", 31, true, false, true, &RoomUI::clkLeft, 0,
       kUnchanged},
      {"chapter 31, left held: right stops", 31, true, true, false, &RoomUI::clkRight, 0,
       kUnchanged},
      {"chapter 31, right alone walks", 31, true, false, false, &RoomUI::clkRight, 5, kUnchanged},
      {"chapter 30, left held: right walks", 30, true, true, false, &RoomUI::clkRight, 5,
       kUnchanged},
      {"the girl controlled: left moves her", 12, false, false, false, &RoomUI::clkLeft, kUnchanged,
       -4},
      {"the girl controlled: stop stops her", 12, false, false, false, &RoomUI::clkStop, kUnchanged,
       0},
      {"chapter 26: left moves only the girl", 26, true, false, false, &RoomUI::clkLeft, kUnchanged,
       -4},
      {"chapter 26: right moves only the hero", 26, false, false, false, &RoomUI::clkRight, 5,
       kUnchanged},
      {"chapter 26: stop stops nobody", 26, true, false, false, &RoomUI::clkStop, kUnchanged,
       kUnchanged},
      {"chapter 26: letting go of left stops the girl", 26, true, true, false, &RoomUI::noLeft,
       kUnchanged, 0},
      {"chapter 26: letting go of right stops the hero", 26, true, false, true, &RoomUI::noRight, 0,
       kUnchanged},
      {"elsewhere letting go only clears the flag", 12, true, true, true, &RoomUI::noLeft,
       kUnchanged, kUnchanged},
      {"chapter 23: left moves both", 23, true, false, false, &RoomUI::clkLeft, -5, -4},
      {"chapter 23: right moves both", 23, false, false, false, &RoomUI::clkRight, 5, 4},
      {"chapter 23: stop stops both", 23, true, false, false, &RoomUI::clkStop, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    roomScr::progress = c.chapter;
    roomScr::isBoy = c.boy;
    ui->isL = c.heldL;
    ui->isR = c.heldR;
    hero->body.mySpeed = girl->body.mySpeed = kUnchanged;
    // The operation is a pointer to a RoomUI member, so one loop body serves presses, releases and
    // stops. No frame runs before the speeds are read, so the command itself has to set them.
    std::invoke(c.op, ui);
    EXPECT_EQ(hero->body.mySpeed, c.hero);
    EXPECT_EQ(girl->body.mySpeed, c.girl);
  }
}

// Chapter 23 sends the jump to both and chapter 26 to the girl alone, even with the hero in
// control. In chapter 12 it follows isBoy.
TEST_F(RoomUiTest, JumpGoesToTheCharactersTheChapterNames) {
  struct Case {
    int chapter;
    bool boy;
    int heroJumps, girlJumps;
  };
  const Case cases[] = {{23, true, 1, 1}, {26, true, 0, 1}, {12, true, 1, 0}, {12, false, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chapter);
    roomScr::progress = c.chapter;
    roomScr::isBoy = c.boy;
    // No frame runs between rows, so an impulse stays pending until it is cleared here. Without
    // this the hero would bring chapter 23's impulse into the chapter 26 row, which expects him to
    // have none.
    for (kf::Rigidbody* rb : {hero->body.rb, girl->body.rb}) rb->pendingForce = {0, 0};
    // Puts both back into the state of someone standing ready to jump, since no frame passes in
    // which they could land after the preceding row.
    hero->body.isJump = girl->body.isJump = false;
    hero->body.isGrounded = girl->body.isGrounded = true;
    ui->clkUp();
    EXPECT_TRUE(ui->isU);
    EXPECT_EQ(hero->body.rb->pendingForce.y, c.heroJumps * hero->body.jumpPower);
    EXPECT_EQ(girl->body.rb->pendingForce.y, c.girlJumps * girl->body.jumpPower);
  }
}

// The lock must stop new commands but let releases through. Otherwise a character already walking
// when the lock comes would go on walking after the finger is lifted.
TEST_F(RoomUiTest, LockedPadIgnoresPressesButNotReleases) {
  roomScr::progress = 12;
  hero->body.isGrounded = true;
  RoomUI::block = true;
  for (Op op : {&RoomUI::clkLeft, &RoomUI::clkRight, &RoomUI::clkUp}) std::invoke(op, ui);
  EXPECT_FALSE(ui->isL || ui->isR || ui->isU);
  EXPECT_EQ(hero->body.mySpeed, 0);
  EXPECT_FALSE(hero->body.isJump);

  // The release is tried while block is still set. In chapter 12 noLeft only clears the held flag,
  // so the speed falls from 5 to 0 through clkStop.
  hero->body.mySpeed = 5;
  ui->isL = true;
  ui->noLeft();
  ui->clkStop();
  EXPECT_FALSE(ui->isL);
  EXPECT_EQ(hero->body.mySpeed, 0);

  // block_r is a narrower lock that refuses the right arrow alone: right leaves the speed at 0,
  // then left still gives -5.
  RoomUI::block = false;
  RoomUI::block_r = true;
  ui->clkRight();
  EXPECT_EQ(hero->body.mySpeed, 0);
  ui->clkLeft();
  EXPECT_EQ(hero->body.mySpeed, -5);
}

// In chapter 14 a press does not jump at once but starts a wait. If the wait runs out, one
// jumpPower is given; a second press during the wait gives twice that on the next frame.
TEST_F(RoomUiTest, ChapterFourteenDelaysAJumpAndDoublesItOnASecondPress) {
  roomScr::progress = 14;
  ui->clkUp();
  // Counting from 1 runs one frame fewer than the wait, and none of them may push the hero. The
  // single frame after the loop is then the one that must. With a wait of 7, frames 1 to 6 are
  // silent and frame 7 jumps.
  for (int i = 1; i < RoomUI::kDoubleJumpFrames; ++i) {
    frame();
    ASSERT_EQ(hero->body.rb->pendingForce.y, 0) << "frame " << i;
  }
  frame();
  EXPECT_EQ(hero->body.rb->pendingForce.y, hero->body.jumpPower);

  // The first jump is undone by hand: its force, its speed and the height gained. A leftover force
  // would be mixed into the doubled one measured below.
  hero->body.rb->pendingForce = {0, 0};
  hero->body.rb->setVelocity({0, 0});
  hero->Set(0, 0);
  frames(3);  // on the floor again
  ui->clkUp();
  frame();
  ui->clkUp();
  frame();
  EXPECT_EQ(hero->body.rb->pendingForce.y, 2 * hero->body.jumpPower);
  // Both flags must be down once the jump has gone, or the next press would be taken for part of
  // this one.
  EXPECT_FALSE(ui->jumpFlag || ui->jumpFlag2);
}

// With keys on the real pad: each jump key (and a gamepad's A) is a finger of its own on the jump
// button, so two held together give chapter 14's double jump as two fingers on a phone do.
TEST_F(RoomUiTest, ChapterFourteenTakesTwoJumpKeysHeldTogetherAsTwoFingers) {
  // One key event, pushed just before the loop's frame of that number, so the pad sees it in that
  // same frame.
  struct Key {
    int frame;
    const char* key;
    bool down;
  };
  struct Case {
    const char* what;
    std::vector<Key> keys;
    int impulses;  // the most jump impulses given in one frame
  };
  // The rows differ in whether the second press falls inside the wait begun by the first. Space at
  // frame 0 and Up at frame 3 make a double jump, but Up at frame 8 comes after the first jump has
  // gone and the peak stays at one impulse. Releasing the first key does not cancel the wait, as
  // the row with Up tapped twice shows.
  const Case cases[] = {
      {"Up and Space in the same frame",
       {{0, "up", true}, {0, "space", true}, {3, "up", false}, {3, "space", false}},
       2},
      {"Space held, Up three frames later",
       {{0, "space", true}, {3, "up", true}, {9, "up", false}, {9, "space", false}},
       2},
      {"Up held, then the gamepad's A",
       {{0, "up", true}, {2, "accept", true}, {5, "accept", false}, {6, "up", false}},
       2},
      {"Up tapped twice within seven frames",
       {{0, "up", true}, {1, "up", false}, {4, "up", true}, {5, "up", false}},
       2},
      {"Up alone", {{0, "up", true}, {12, "up", false}}, 1},
      {"Space held, Up only after the first jump went",
       {{0, "space", true}, {8, "up", true}, {9, "up", false}, {10, "space", false}},
       1},
  };
  roomScr::progress = 14;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hero->body.rb->setVelocity({0, 0});
    hero->Set(0, 0);
    frames(5);  // on the floor again
    // Cleared after the settling frames, not before them, so the measurement starts from zero
    // whatever those frames added.
    hero->body.rb->pendingForce = {0, 0};
    // The frame in which the jump comes differs from row to row, so the peak over the run is kept
    // rather than the force at one chosen frame.
    float most = 0;
    // Long enough to outlast the latest event in the table, the release at frame 12, so the flags
    // checked after the loop have had time to clear.
    for (int f = 0; f < 24; ++f) {
      for (const Key& k : c.keys) {
        if (k.frame != f) continue;
        kf::InputEvent e;
        e.kind = k.down ? kf::InputEvent::Kind::KeyDown : kf::InputEvent::Kind::KeyUp;
        e.key = k.key;
        engine.input.push(e);
      }
      frame();
      most = std::max(most, hero->body.rb->pendingForce.y);
    }
    EXPECT_EQ(most, c.impulses * hero->body.jumpPower);
    EXPECT_FALSE(ui->jumpFlag || ui->jumpFlag2 || ui->isU);
  }
}

// In chapter 32 each button counts its own presses. Every third press shows one more of its three
// cracks and plays the sound, and the press numbered kPressesToBreak hides the button. The rows
// run in one scene, so the buttons broken by earlier rows stay broken.
TEST_F(RoomUiTest, ChapterThirtyTwoCracksEachButtonAndBreaksItOnTheTwelfthPress) {
  struct Case {
    const char* button;
    Op press, release;
    kf::Object* RoomUI::*b;
    int RoomUI::*count;
    // Index of the button's first crack in the shared list, three to a button: left has 0 to 2,
    // right 3 to 5 and jump 6 to 8.
    int firstCrack;
    // The press that breaks an arrow does not walk, whereas the press that breaks the jump button
    // still jumps.
    bool breakingPressMoves;
  };
  const Case cases[] = {
      {"left", &RoomUI::clkLeft, &RoomUI::noLeft, &RoomUI::b_left, &RoomUI::il, 0, false},
      {"right", &RoomUI::clkRight, &RoomUI::noRight, &RoomUI::b_right, &RoomUI::ir, 3, false},
      {"jump", &RoomUI::clkUp, &RoomUI::noUp, &RoomUI::b_up, &RoomUI::iu, 6, true},
  };
  kf::AudioSource* crack = roomScr::instance->sKeyAndStone;
  roomScr::progress = 32;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Stops one short of the breaking press, which is made separately below with its own
    // expectations.
    for (int press = 1; press < RoomUI::kPressesToBreak; ++press) {
      // Silenced before each press so that isPlaying tells about this press and not an earlier
      // one.
      crack->stop();
      std::invoke(c.press, ui);
      std::invoke(c.release, ui);
      ui->clkStop();
      EXPECT_EQ(crack->isPlaying(), press % 3 == 0) << "press " << press;
      // Crack k appears at press 3 * (k + 1) and stays. At press 7 the cracks due at 3 and 6 show
      // and the one due at 9 does not.
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(shown(ui->cracks[size_t(c.firstCrack + k)]), press >= 3 * (k + 1))
            << "press " << press << " crack " << k;
    }
    // Readies the hero so that either effect can be seen: the marker speed reveals a walk, and
    // standing on the ground with no pending force lets a jump through and makes it measurable.
    hero->body.mySpeed = kUnchanged;
    hero->body.isJump = false;
    hero->body.isGrounded = true;
    hero->body.rb->pendingForce = {0, 0};
    std::invoke(c.press, ui);
    EXPECT_FALSE(shown(std::invoke(c.b, ui)));
    // Breaking also sets the count back to 0, so the counter cannot be used to tell that a button
    // is gone; its active flag does that.
    EXPECT_EQ(std::invoke(c.count, ui), 0);
    EXPECT_TRUE(crack->isPlaying());
    // One test for both kinds of button: an arrow would change the speed, the jump button adds
    // upward force.
    const bool moved = hero->body.mySpeed != kUnchanged || hero->body.rb->pendingForce.y != 0;
    EXPECT_EQ(moved, c.breakingPressMoves);
  }
  // No last room in this scene: breaking the last button changes nothing else.
  EXPECT_EQ(roomScr::progress, 32);
}

// The chapter ends when no button is left, whichever goes last, and the last room has to be active
// for it. The new chapter is both set in progress and stored in the preferences.
TEST_F(RoomUiTest, BreakingTheLastOfTheThreeButtonsEndsChapterThirtyTwo) {
  showLastRoom();
  roomScr::progress = 32;
  // Hiding the button takes the place of breaking it, and presetting a counter to one short of the
  // limit makes the next press the breaking one.
  ui->b_left->setActive(false);
  ui->ir = RoomUI::kPressesToBreak - 1;
  ui->clkRight();  // breaks the right button while jump is still there
  ASSERT_FALSE(shown(ui->b_right));
  EXPECT_EQ(roomScr::progress, 32);
  ui->iu = RoomUI::kPressesToBreak - 1;
  ui->clkUp();
  EXPECT_FALSE(shown(ui->b_up));
  EXPECT_EQ(roomScr::progress, 33);
  EXPECT_EQ(pref("progress", 0), 33);
}

// The sequence is left, left, right, right, jump, jump, and lint counts how many presses have
// matched so far. The door is looked up only after the last room is shown, because find sees
// active objects only.
TEST_F(RoomUiTest, TheSecretSequenceOpensTheFinalDoor) {
  showLastRoom();
  kf::Component* door = find("LastRoom/Door")->get("door2scr");
  struct Case {
    const char* presses;
    int lint;
    bool opens;
  };
  // The sixth press opens the door without raising lint, so LLRRJJ and LLRRJ both end at 5 and
  // only the door tells them apart. A wrong press sets the count to 0 and does not itself begin a
  // new try: LLL goes 1, 2, 0. LRLLRRJJ goes 1, 0, then 1 to 5, and opens.
  const Case cases[] = {
      {"LLRRJJ", 5, true}, {"LLRRJ", 5, false},    {"LR", 0, false},
      {"LLL", 0, false},   {"LLRLRRJJ", 0, false}, {"LRLLRRJJ", 5, true},
  };
  roomScr::progress = 3;
  for (bool armed : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.presses) + (armed ? " armed" : " not armed"));
      // Must come before lastestLevel is set, because clear() also switches that flag off and
      // would disarm the sequence.
      ui->clear();
      ui->lastestLevel = armed;
      // The door is reached through its reflected field. It is shut again for each row, or an
      // opening by an earlier row would count for this one.
      door->info->field("move")->set(door, 0.0);
      for (const char* p = c.presses; *p; ++p) {
        Op press = *p == 'L' ? &RoomUI::clkLeft : *p == 'R' ? &RoomUI::clkRight : &RoomUI::clkUp;
        std::invoke(press, ui);
      }
      double move = kf::detail::valueNumber(door->info->field("move")->get(door));
      EXPECT_EQ(move == 1, armed && c.opens);
      // Without lastestLevel the presses are not counted, so the count stays at 0 even for the
      // right sequence.
      EXPECT_EQ(ui->lint, armed ? c.lint : 0);
    }
}

// A mode changes some buttons and leaves the others as they were, which is why the starting state
// is part of each row. Mode 4 from none shows the pad and the switch but leaves restart hidden,
// and mode 7 changes nothing from either start.
TEST_F(RoomUiTest, ModesShowAndHideThePadAndTheCornerButtons) {
  struct Case {
    int mode;
    bool from;         // every button shown before, or every one hidden
    bool expected[5];  // left, right, jump, restart, switch
  };
  const Case cases[] = {
      {0, true, {false, false, false, true, true}}, {1, true, {false, false, true, true, true}},
      {2, true, {true, false, true, true, true}},   {3, true, {true, true, true, false, false}},
      {3, false, {true, true, true, false, false}}, {4, false, {true, true, true, false, true}},
      {7, true, {true, true, true, true, true}},    {7, false, {false, false, false, false, false}},
  };
  // The order here must match that of expected, since both are read with the same index.
  kf::Object* RoomUI::*buttons[] = {&RoomUI::b_left, &RoomUI::b_right, &RoomUI::b_up,
                                    &RoomUI::b_restart, &RoomUI::b_change};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.from ? " from all" : " from none"));
    for (auto b : buttons) std::invoke(b, ui)->setActive(c.from);
    ui->setMode(c.mode);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(shown(std::invoke(buttons[i], ui)), c.expected[i]) << i;
  }
  // Giving up must bring the jump button back even when nothing was on screen.
  for (auto b : buttons) std::invoke(b, ui)->setActive(false);
  ui->giveUp();
  EXPECT_TRUE(shown(ui->b_up));
}

// The sockets are brought up to date by a frame and not by setMode, so each change is followed by
// one before they are read. In mode 0 both arrows are missing, yet no socket shows because the
// jump button is gone too.
TEST_F(RoomUiTest, AnEmptySocketShowsWhereAnArrowIsMissingOnlyWhileThePadIsOnScreen) {
  kf::UiImage* left = find("StoryUI/Pad/LeftSocket")->get<kf::UiImage>();
  kf::UiImage* right = find("StoryUI/Pad/RightSocket")->get<kf::UiImage>();
  frame();
  EXPECT_FALSE(left->enabled || right->enabled);
  ui->setMode(1);  // the first room's jump-only pad
  frame();
  EXPECT_TRUE(left->enabled && right->enabled);
  ui->b_left->setActive(true);
  frame();
  EXPECT_FALSE(left->enabled);
  EXPECT_TRUE(right->enabled);
  ui->setMode(0);
  frame();
  EXPECT_FALSE(left->enabled || right->enabled);
}

// The text depends on the chapter and on where the hero stands. Chapter 6 at (90, -3) gets text 36
// in both languages, while chapter 7 at the same point gets its own text 7.
TEST_F(RoomUiTest, HelpStopsTimeAndShowsTheChaptersTextOrTheHiddenSpotsOne) {
  struct Case {
    int chapter;
    float x, y;
    int lang;
    int help;
  };
  const Case cases[] = {{4, 0, 0, 0, 4},    {4, 0, 0, 1, 4},   {6, 90, -3, 0, 36},
                        {6, 90, -3, 1, 36}, {7, 90, -3, 0, 7}, {3, 90, -2, 0, 3},
                        {35, 0, 0, 0, 35}};
  for (const Case& c : cases) {
    SCOPED_TRACE("chapter " + std::to_string(c.chapter) + " lang " + std::to_string(c.lang));
    LocScr::setLaguage(c.lang);
    roomScr::progress = c.chapter;
    hero->Set(c.x, c.y);
    ui->clkHelp();
    EXPECT_EQ(engine.time.timeScale, 0);
    EXPECT_TRUE(shown(ui->helpWindow));
    EXPECT_TRUE(shown(ui->b_skip));
    EXPECT_EQ(ui->helpText->text, LocScr::getHelpRoom(c.help));
    // Without this, a missing text would pass the comparison above with both sides empty.
    EXPECT_FALSE(ui->helpText->text.empty());
    // Looked up while the window is open, because find does not see inactive objects.
    EXPECT_EQ(find("StoryHelp/HelpWindow/Skip/Label")->get<kf::UiText>()->text,
              LocScr::getText(61));
    ui->clkHelpOk();
    EXPECT_EQ(engine.time.timeScale, 1);
    EXPECT_FALSE(shown(ui->helpWindow));
  }
}

TEST_F(RoomUiTest, SkipStoresTheNextChapterButNeverBeyondTheEndAndReloads) {
  struct Case {
    int chapter, stored;
  };
  // The largest chapter a hand-edited save (or a scene's start chapter) can give never overflows.
  for (const Case& c : {Case{4, 5}, Case{34, 35}, Case{35, 35}, Case{2147483647, 35}}) {
    // The stored value is the next chapter held at 35: 4 gives 5, 34 gives 35 and 35 stays. For
    // the largest int the limit has to be applied without first adding 1.
    SCOPED_TRACE(c.chapter);
    roomScr::progress = c.chapter;
    ui->clkHelp();
    ui->clkHelpSkip();  // outside a frame the reload happens at once
    EXPECT_EQ(pref("progress", -1), c.stored);
    EXPECT_EQ(engine.sceneIndex(), 1);
    EXPECT_EQ(engine.time.timeScale, 1);
    frames(3);
    // The reload builds new objects, so the fixture's pointers are taken again before the next row
    // uses them.
    ui = RoomUI::instance;
    hero = PlayerScr::instance;
  }
}

// At the hidden spot the skip goes to scene 2 instead of reloading the story, and the stored
// chapter is left alone.
TEST_F(RoomUiTest, SkipAtTheHiddenSpotLeadsToTheHappyEndingWithoutStoring) {
  roomScr::progress = 5;
  hero->Set(90, -3);
  ui->clkHelp();
  ui->clkHelpSkip();
  frame();
  EXPECT_EQ(engine.sceneIndex(), 2);
  EXPECT_EQ(engine.time.timeScale, 1);
  EXPECT_FALSE(engine.prefs.has("progress"));
}

TEST_F(RoomUiTest, SkipAtTheHiddenSpotBeforeTheEndingExistsKeepsPlaying) {
  std::vector<std::string> errors;
  // The sink writes into a vector local to this test, so it has to be removed before the test
  // returns.
  kf::log::setSink([&](kf::log::Level l, const std::string& s) {
    if (l == kf::log::Level::Error) errors.push_back(s);
  });
  engine.build.scenes[2] = "";
  roomScr::progress = 5;
  hero->Set(90, -3);
  ui->clkHelp();
  ui->clkHelpSkip();
  frame();
  kf::log::setSink(nullptr);
  EXPECT_EQ(engine.sceneIndex(), 1);
  // The same instance as before shows that the story scene was not reloaded; the player simply
  // goes on with the window closed and time running.
  EXPECT_EQ(RoomUI::instance, ui);
  EXPECT_EQ(engine.time.timeScale, 1);
  EXPECT_FALSE(shown(ui->helpWindow));
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(engine.prefs.has("progress"));
}

TEST_F(RoomUiTest, TheSwitchHandsThePadOverExceptFromTheHeroInChapterTwentySix) {
  struct Case {
    int chapter;
    bool boy, switches;
  };
  kf::UiImage* img = ui->chImage;
  ASSERT_TRUE(img);
  for (const Case& c : {Case{20, true, true}, Case{26, false, true}, Case{26, true, false}}) {
    SCOPED_TRACE(std::to_string(c.chapter) + (c.boy ? " hero" : " girl"));
    roomScr::progress = c.chapter;
    roomScr::isBoy = c.boy;
    // isBoy is set directly here, past the switch, so the picture has to be matched to it by hand.
    img->sprite = c.boy ? ui->imgBoy : ui->imgGirl;
    hero->body.mySpeed = girl->body.mySpeed = kUnchanged;
    ui->clkChange();
    EXPECT_EQ(roomScr::isBoy, c.switches ? !c.boy : c.boy);
    EXPECT_EQ(img->sprite == ui->imgBoy, roomScr::isBoy);
    // The one that loses the pad stops.
    float& wasControlled = c.boy ? hero->body.mySpeed : girl->body.mySpeed;
    // A successful switch writes 0 to the one who had the pad; a refused one must leave the marker
    // speed of 1.
    EXPECT_EQ(wasControlled, c.switches ? 0 : kUnchanged);
  }
}

// The girl's object sits in the story scene but stays off until the house brings her in: her
// behaviour has never been created then. No press, switch or restart may reach her.
TEST_F(RoomUiTest, NothingReachesAGirlWhoHasNeverBeenInPlay) {
  kf::Object* off = engine.createObject("GirlNotYet");
  // Switched off before the component is added, so that adding it does not wake it. The assertion
  // below checks this premise.
  off->setActive(false);
  girlScr* fresh = off->add<girlScr>();  // never created: nothing taken from its object yet
  ASSERT_FALSE(fresh->awoken);
  // Both ways to reach the girl are redirected, so whichever one a command uses, it meets the one
  // who has not woken.
  roomScr::instance->girl = fresh;
  girlScr::instance = fresh;
  // One chapter for each routing of the pad: by isBoy in 20, to both in 23 and split between the
  // two in 26.
  for (int chapter : {20, 23, 26}) {
    SCOPED_TRACE(chapter);
    roomScr::progress = chapter;
    roomScr::isBoy = true;
    ui->clkChange();
    EXPECT_TRUE(roomScr::isBoy) << "control stays with the hero";
    roomScr::isBoy = false;  // even if something had handed it over
    for (Op op : {&RoomUI::clkLeft, &RoomUI::clkRight, &RoomUI::clkUp, &RoomUI::clkStop,
                  &RoomUI::noLeft, &RoomUI::noRight})
      std::invoke(op, ui);
    EXPECT_EQ(fresh->body.mySpeed, 0);
  }
  roomScr::progress = 20;  // a chapter whose layout leaves her off
  ui->clkRestart();
  // Nothing is expected of these calls except that they return: her body has not yet taken
  // anything from its object.
  fresh->Flip();  // the character's own guards
  fresh->Set(1, 2);
  roomScr::isBoy = true;
}

// Only one window at a time, and closing one never sets time running under the other.
TEST_F(RoomUiTest, HelpAndPauseNeverRunTimeUnderEachOther) {
  ui->clkHelp();
  ui->clkPause();
  EXPECT_FALSE(shown(ui->pause)) << "no pause panel over the help window";
  ui->clkHelpOk();
  ui->clkPause();
  // Gives the pause panel time to open. Frames go on running while game time stands still.
  frames(20);
  ui->clkHelp();
  EXPECT_FALSE(shown(ui->helpWindow)) << "no help window over the pause panel";

  // Should both be open after all (a room opening one by itself), each close leaves time stopped
  // while the other stays.
  ui->helpWindow->setActive(true);
  ui->clkHelpOk();
  EXPECT_EQ(engine.time.timeScale, 0) << "the pause panel is still open";
  // Now the other order: the pause panel closes first and the help window stays. Whichever closes
  // last sets time running.
  ui->helpWindow->setActive(true);
  PauseSceneScr::instance->resumeGame();
  frames(20);
  EXPECT_FALSE(shown(ui->pause));
  EXPECT_EQ(engine.time.timeScale, 0) << "the help window is still open";
  ui->clkHelpOk();
  EXPECT_EQ(engine.time.timeScale, 1);
}

// The chapter can move on under the help window (a fade that runs on frames): the window then
// shows the new chapter's help.
TEST_F(RoomUiTest, TheHelpWindowFollowsTheChapter) {
  roomScr::progress = 0;
  ui->clkHelp();
  const kf::UiText* text = ui->helpText;
  EXPECT_EQ(text->text, LocScr::getHelpRoom(0));
  roomScr::progress = 1;
  // The text must follow in a frame that runs with the time scale at 0, because the open window
  // has stopped time.
  frame();
  EXPECT_EQ(text->text, LocScr::getHelpRoom(1));
  ui->clkHelpOk();
}

TEST_F(RoomUiTest, RestartStopsBothAndLaysTheChapterOutAgain) {
  roomScr::progress = 28;
  hero->body.rb->setVelocity({3, 3});
  girl->body.rb->setVelocity({-2, 1});
  // Silenced first, so that the sound found playing at the end comes from the restart.
  roomScr::instance->sClick->stop();
  ui->clkRestart();
  EXPECT_EQ(hero->body.rb->velocity(), kf::Vec2(0, 0));
  EXPECT_EQ(girl->body.rb->velocity(), kf::Vec2(0, 0));
  EXPECT_FLOAT_EQ(hero->object->position().x, 71);
  EXPECT_FLOAT_EQ(hero->object->position().y, -1.6f);
  EXPECT_TRUE(roomScr::instance->sClick->isPlaying());
}

TEST_F(RoomUiTest, ClearResetsThePadAndTheFadeKeepsItsColour) {
  RoomUI::block = RoomUI::block_r = true;
  ui->isL = ui->isR = ui->isU = ui->lastestLevel = true;
  ui->ir = ui->il = ui->iu = 7;
  ui->lint = 4;
  for (kf::Object* c : ui->cracks) c->setActive(true);
  ui->clear();
  EXPECT_FALSE(RoomUI::block || RoomUI::block_r);
  EXPECT_FALSE(ui->isL || ui->isR || ui->isU || ui->lastestLevel);
  EXPECT_EQ(ui->ir + ui->il + ui->iu + ui->lint, 0);
  for (kf::Object* c : ui->cracks) EXPECT_FALSE(shown(c));

  ui->clr = kf::Color(0.2f, 0.3f, 0.4f, 0);
  // Only the alpha changes, both in the image and in the stored clr; the red, green and blue set
  // above must survive.
  ui->setBlackAlp(0.5f);
  EXPECT_EQ(ui->blkImage->color, kf::Color(0.2f, 0.3f, 0.4f, 0.5f));
  EXPECT_EQ(ui->clr.a, 0.5f);
}

TEST_F(RoomUiTest, LeavingTheStoryWithTimeStoppedGivesTimeBack) {
  ui->clkHelp();
  ASSERT_EQ(engine.time.timeScale, 0);
  engine.loadScene(0);  // what Escape does
  // The load asked for above takes place in a frame. The time scale belongs to the engine, so a 0
  // left by the help window would otherwise go along into the next scene.
  frame();
  EXPECT_EQ(engine.sceneIndex(), 0);
  EXPECT_EQ(engine.time.timeScale, 1);
}

}  // namespace
