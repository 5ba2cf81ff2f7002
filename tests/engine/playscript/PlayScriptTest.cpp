// Play scripts against a small scene: a probe that records what input it saw,
// a collider with pointer hooks, a button and a pointer-event panel.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "engine/playscript/PlayScript.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"

using namespace kf;

namespace {

// Runs play scripts on a live engine and checks them by what two components in the scene saw.
// PsProbe polls input and device in its update and PsBall counts pointer hooks; both register
// fields by name, so the scripts themselves read the results back. The parsing tests look at the
// errors thrown or printed, while the running tests share a fixture that builds the engine and
// scene and runs text on it. Several runs in one test go on in the same scene with the same frame
// count, unless start() is called between them.
class PsProbe : public Behaviour {
 public:
  // The first three are counted by the operations below, which the scene's controls call; spaces
  // is counted in update.
  int leftClicks = 0, rightDowns = 0, rightUps = 0, spaces = 0;
  // fingers is the count at the last update; heldFrames adds up the updates that saw at least one
  // finger, so it measures how long presses last.
  int fingers = 0, heldFrames = 0;
  // Starts true, since onFocus is called for changes and a run begins without one.
  bool leftHeld = false, focused = true;
  // speed never changes: it lets a script compare a float field with 0.1, which float and double
  // round differently.
  float tiltX = 0, bright = 0, speed = 0.1f;
  int year = 0;
  int goTo = -1;  // a scene the game asks for in its next update
  // Holds quotes and a newline, so both the script's escapes and the quoting in failure messages
  // are exercised.
  std::string label = "a \"b\"\nc";
  // Reached from scripts as @PsProbe.target; a tap on it counts as a left click.
  Object* target = nullptr;
  Object* hidden = nullptr;
  // One value for the whole process, not reset by start(), so tests must leave it at 42.
  static int shared;

  // Bound to controls in the scene. A script's "tap =PsProbe.clickLeft" taps the control bound to
  // this operation.
  void clickLeft() { ++leftClicks; }
  void downRight() { ++rightDowns; }
  void upRight() { ++rightUps; }
  void onFocus(bool f) override { focused = f; }
  // Polls once a frame, so a device value set by a script shows in the fields only after a further
  // frame; hence "wait 1" after light and date.
  void update() override {
    Input& in = engine().input;
    // Gives the scripts a game that quits by itself, for the test of how a run ends.
    if (in.keyPressed("escape")) engine().device.quit();
    // keyPressed is true in the frame the key goes down, so one press counts once; keyHeld below
    // stays true until the key is let go.
    if (in.keyPressed("space")) ++spaces;
    leftHeld = in.keyHeld("left");
    fingers = in.touchCount();
    if (fingers > 0) ++heldFrames;
    tiltX = in.acceleration().x;
    bright = engine().device.brightness();
    year = engine().device.now().year;
    // The exchange puts goTo back to -1 before asking, so the request is made once. With goTo at
    // 2, this update asks for scene 2 and the next asks for nothing.
    if (goTo >= 0) engine().loadScene(std::exchange(goTo, -1));
  }
};
int PsProbe::shared = 42;

// Counts hooks instead of polling, so a pointer that misses its collider leaves no trace here.
class PsBall : public Behaviour {
 public:
  int downs = 0, ups = 0;
  // The latest drag point in world units, overwritten by each drag event, so after a drag it holds
  // where the pointer ended.
  float dragX = 0, dragY = 0;
  // Does nothing: it exists to be named, so that "tap =PsBall.poke" can find the ball, and the tap
  // is then counted by the pointer hooks.
  void poke() {}
  void onPointerDown(const PointerHit&) override { ++downs; }
  void onPointerDrag(const PointerHit& h) override {
    dragX = h.world.x;
    dragY = h.world.y;
  }
  void onPointerUp(const PointerHit&) override { ++ups; }
};

}  // namespace

// The strings are the names scripts use after "PsProbe."; a field or operation missing here is
// refused when the script is parsed. goTo is left out, as the tests set it from C++.
KF_REGISTER(PsProbe) {
  c.field("leftClicks", &PsProbe::leftClicks);
  c.field("rightDowns", &PsProbe::rightDowns);
  c.field("rightUps", &PsProbe::rightUps);
  c.field("spaces", &PsProbe::spaces);
  c.field("fingers", &PsProbe::fingers);
  c.field("heldFrames", &PsProbe::heldFrames);
  c.field("leftHeld", &PsProbe::leftHeld);
  c.field("focused", &PsProbe::focused);
  c.field("tiltX", &PsProbe::tiltX);
  c.field("bright", &PsProbe::bright);
  c.field("speed", &PsProbe::speed);
  c.field("year", &PsProbe::year);
  c.field("label", &PsProbe::label);
  c.field("target", &PsProbe::target);
  c.field("hidden", &PsProbe::hidden);
  c.staticField("shared", &PsProbe::shared);
  c.op("clickLeft", &PsProbe::clickLeft);
  c.op("downRight", &PsProbe::downRight);
  c.op("upRight", &PsProbe::upRight);
}

// Pointer hooks need no entry here; the fields are listed so scripts can read them, and poke so a
// selector can name it.
KF_REGISTER(PsBall) {
  c.field("downs", &PsBall::downs);
  c.field("ups", &PsBall::ups);
  c.field("dragX", &PsBall::dragX);
  c.field("dragY", &PsBall::dragY);
  c.op("poke", &PsBall::poke);
}

namespace {

// A missing file gives an empty string, which then shows up as the failed scene load in start().
std::string fixture(const std::string& name) {
  std::ifstream f(std::string(KF_FIXTURE_DIR) + "/playscript/" + name);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Holds one engine with the probe scene, plus the streams and options handed to each run.
class PlayScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  // Replaces the engine by a new one at frame 0 with the scene loaded afresh. Options are kept, so
  // a hook set in opts still applies. Without a platform the engine runs with none, which is
  // enough for input and physics.
  void start(Platform* platform = nullptr) {
    // Destroys the old engine before the new one is built, so two are never alive together.
    engine.reset();
    engine = std::make_unique<Engine>(platform);
    engine->build.contentDir = KF_FIXTURE_DIR;
    // A fatal failure during SetUp also keeps the test body from running, so the bodies can rely
    // on the scene.
    ASSERT_TRUE(engine->loadSceneFromJson(fixture("probe.json"), "probe.json"));
  }
  // Clears the two streams first, so afterwards they hold the text of this run alone; the engine
  // goes on from where it stood. Text that does not parse throws ScriptError out of here, not a
  // failed status.
  int run(const std::string& text) {
    out.str("");
    err.str("");
    opts.out = &out;
    opts.err = &err;
    return runScript(*engine, Script::parse(text, "t.play"), opts);
  }
  // Looked up at each call because start() and scene loads replace the object. The current scene
  // must have a PsProbe: the result is dereferenced unchecked.
  PsProbe& probe() { return *engine->findComponent<PsProbe>(); }

  std::unique_ptr<Engine> engine;
  std::ostringstream out, err;
  ScriptOptions opts;
};

// ---- parsing ----

TEST(PlayScriptParse, ErrorsNameFileLineAndTheOffendingWord) {
  struct Case {
    const char* line;
    // Must equal the error's word exactly, even where that is part of a longer text, such as the
    // escape inside a quoted label.
    const char* word;
    // Need only occur somewhere in the message.
    const char* message;
  };
  // Limits are tried just past their edge as well as far out: 5184000 frames are 86400 s at 60 a
  // second, so "wait 5184001" is one too many. The huge values check that range is tested before a
  // number is converted to a smaller type.
  const Case cases[] = {
      {"tapp #Start", "tapp", "unknown command 'tapp'"},
      {"wait 1.5x", "1.5x", "bad duration '1.5x'"},
      {"wait", "wait", "missing duration"},
      {"wait 30 extra", "extra", "unexpected 'extra'"},
      {"tap Start", "Start", "expected a selector"},
      {"tap @NoSuchClass", "@NoSuchClass", "unknown class 'NoSuchClass'"},
      {"tap =PsProbe.nope", "=PsProbe.nope", "no operation 'nope'"},
      {"tap @PsProbe.speed", "@PsProbe.speed", "holds no object"},
      {"press screen 0.5", "0.5", "missing a number"},
      {"drag #A #B", "#B", "expected '->'"},
      {"pointer click #A", "click", "expected down, move or up"},
      {"focus away", "away", "expected lost or gained"},
      {"date 2023-02-29", "2023-02-29", "bad date"},
      {"pref best high", "high", "expected a whole number"},
      {"repeat x", "x", "expected a repeat count"},
      {"end", "end", "'end' without 'repeat'"},
      {"expect PsProbe.leftClicks = 3", "=", "expected a comparison"},
      {"expect PsProbe.nofield == 3", "PsProbe.nofield", "no field 'nofield'"},
      {"expect #Ball.z == 1", "#Ball.z", "expected .x, .y, .active, .vx, .vy or .focused"},
      {"expect PsProbe.label == \"a\\tb\"", "\\t", "unknown escape"},
      {"until frame > 3 timeout", "timeout", "missing timeout"},
      {"log \"open", "\"open", "unterminated text"},
      // Numbers past what a run can use.
      {"wait 1e300s", "1e300s", "duration '1e300s' is too long (at most 5184000 frames, 86400s)"},
      {"wait 99999999999999999999", "99999999999999999999", "is too long"},
      {"wait 5184001", "5184001", "is too long"},
      {"until frame > 3 timeout 1e300s", "1e300s", "is too long"},
      {"hold #A 1e20s", "1e20s", "is too long"},
      {"drag #A -> #B over 1e20s", "1e20s", "is too long"},
      {"repeat 99999999999", "99999999999", "a repeat count '99999999999' is out of range"},
      {"repeat -1", "-1", "bad repeat count"},
      {"tilt 1e300 0 0", "1e300", "a number '1e300' is out of range (-100 to 100)"},
      {"light 300", "300", "a brightness level '300' is out of range (0 to 255)"},
      {"tap screen 1e300 0.5", "1e300", "is out of range (-10 to 10)"},
      {"tap world 0 1e39", "1e39", "is out of range (-100000 to 100000)"},
      {"pref best 99999999999", "99999999999", "a whole number '99999999999' is out of range"},
      {"load 99999999999", "99999999999", "scene index '99999999999' is out of range"},
      {"date +99999y", "+99999y", "moves too far"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    try {
      Script::parse(std::string("wait 1\n") + c.line + "\n", "x.play");
      // Not fatal, so the remaining cases still run.
      ADD_FAILURE() << "parsed";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.file, "x.play");
      EXPECT_EQ(e.line, 2);
      EXPECT_EQ(e.word, c.word);
      // rfind with position 0 can match only at the start, so this tests for the prefix.
      EXPECT_EQ(std::string(e.what()).rfind("x.play:2: ", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(PlayScriptParse, UnclosedRepeatIsReportedAtItsLine) {
  try {
    Script::parse("wait 1\nrepeat 2\nwait 1\n", "x.play");
    FAIL() << "parsed";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line, 2);
    EXPECT_EQ(e.word, "repeat");
  }
}

// Scripts are text a person writes: a byte-order mark at the start is skipped (as in scene files);
// a key of the save must be UTF-8, which the save's JSON holds, wherever a script names one.
TEST(PlayScriptParse, AByteOrderMarkIsSkippedAndSaveKeysAreUtf8) {
  // Were the mark kept, it would become part of the first word and "wait" would be unknown.
  EXPECT_NO_THROW(Script::parse("\xEF\xBB\xBFwait 1\n", "t.play"));
  // Valid multi-byte keys are accepted both by the command that sets one and by the value that
  // reads it.
  EXPECT_NO_THROW(
      Script::parse("pref \xD0\xBA\xD0\xBB 1\nexpect pref.\xD0\xBA\xD0\xBB == 1", "t.play"));
  // The bad keys come in through the pref command, the start line and an expect, as each of these
  // names a key on its own.
  for (const char* text : {"pref \xFF\xFE 1", "start pref \xC0\xAF 1",
                           "expect pref.\xED\xA0\x80 == 1", "pref a\xE2\x82 1"}) {
    SCOPED_TRACE(text);
    try {
      Script::parse(text, "t.play");
      ADD_FAILURE() << "parsed";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line, 1);
      EXPECT_NE(std::string(e.what()).find("is not valid UTF-8"), std::string::npos) << e.what();
    }
  }
}

// Unlike Script::parse, runScriptFile does not throw here: the reason goes to the err stream and
// the status tells an unusable script from a failed one.
TEST(PlayScriptParse, UnreadableFileIsAnErrorOfTheFile) {
  // A folder reads as nothing and a device never ends: neither is a script.
  const std::pair<const char*, const char*> cases[] = {
      {"/nonexistent/x.play", "no file /nonexistent/x.play"},
      {KF_FIXTURE_DIR, "is a folder, not a file"},
      {"/dev/zero", "/dev/zero is a device, not a file"},
  };
  for (auto& [file, why] : cases) {
    SCOPED_TRACE(file);
    std::ostringstream err;
    ScriptOptions opts;
    opts.err = &err;
    // No scene is loaded, since the file is refused before a command could run.
    Engine engine;
    EXPECT_EQ(runScriptFile(engine, file, opts), kScriptUnparsable);
    EXPECT_NE(err.str().find(std::string("cannot read the script '") + file), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find(why), std::string::npos) << err.str();
  }
}

TEST(PlayScriptParse, RepeatsNestedPastTheLimitAreRefusedAtTheirLine) {
  std::string deep;
  // Far past the limit and with no "end" at all. The refusal has to come at the first repeat too
  // many, before the depth or the missing ends matter.
  for (int i = 0; i < 200000; ++i) deep += "repeat 1\n";
  try {
    Script::parse(deep, "x.play");
    FAIL() << "parsed";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line, int(kMaxRepeatDepth) + 1);
    EXPECT_NE(std::string(e.what()).find("repeat blocks nested deeper than 256"), std::string::npos)
        << e.what();
  }
  // The other side of the limit: exactly 256 nested blocks, all closed, still parse.
  std::string fits;
  for (size_t i = 0; i < kMaxRepeatDepth; ++i) fits += "repeat 1\n";
  for (size_t i = 0; i < kMaxRepeatDepth; ++i) fits += "end\n";
  EXPECT_NO_THROW(Script::parse(fits, "x.play"));
}

// A "#" opens a selector where the command expects one and a comment after it. Only parsing is
// checked here; what a log line keeps of its "#" is checked by the log test further down.
TEST(PlayScriptParse, CommentsAndSelectorsShareTheHashSign) {
  EXPECT_NO_THROW(Script::parse(R"(#! --scene 1
# a comment line

  wait 30   # a trailing comment
tap #Canvas/Left #why this button
expect #Ball.x == 2 #the ball stays
log step #3 done # noted
)",
                                "x.play"));
}

// ---- running ----

TEST_F(PlayScriptTest, DurationsAreFramesOrSecondsAtSixtyFramesASecond) {
  // 30 frames and 1.5 x 60 = 90 more make 120, which is 2 seconds. Time is compared with ~=
  // because it is a sum of float steps.
  EXPECT_EQ(run("wait 30\nwait 1.5s\nexpect frame == 120 and time ~= 2"), kScriptPassed)
      << err.str();
  EXPECT_EQ(engine->time.frame, 120);
}

TEST_F(PlayScriptTest, TapsReachButtonsAndPointerEventsByNameAndByBinding) {
  // The first three taps reach the left button by path, by bound operation and by object field,
  // giving 3 clicks. The last two reach the right panel, giving 2 downs and 2 ups.
  EXPECT_EQ(run("tap #Canvas/Left\n"
                "tap =PsProbe.clickLeft\n"
                "tap @PsProbe.target\n"
                "tap =PsProbe.upRight\n"
                "tap screen 0.71 0.78\n"  // the right panel, below the middle
                "expect PsProbe.leftClicks == 3\n"
                "expect PsProbe.rightDowns == 2 and PsProbe.rightUps == 2"),
            kScriptPassed)
      << err.str();
}

TEST_F(PlayScriptTest, PressHoldsSeveralControlsAtOnce) {
  Object* left = engine->find("Canvas/Left");
  Object* right = engine->find("Canvas/Right");
  // A press leaves its finger down when the script ends, so the engine can be inspected in the
  // middle of the touch.
  ASSERT_EQ(run("press #Canvas/Left\npress #Canvas/Right"), kScriptPassed) << err.str();
  // Ids are handed out from 0 in order of pressing.
  EXPECT_EQ(engine->ui().pressedBy(0), left);
  EXPECT_EQ(engine->ui().pressedBy(1), right);
  // This is 1 although the finger on it has id 0, so it must not be read as a finger id.
  EXPECT_EQ(left->get<Button>()->pressedBy, 1);
  EXPECT_EQ(probe().fingers, 2);
  // A click needs the release, which has not come yet.
  EXPECT_EQ(probe().leftClicks, 0);
}

TEST_F(PlayScriptTest, ReleaseLetsGoOfItsOwnFingerAndFreesItsId) {
  Object* right = engine->find("Canvas/Right");
  // Left gets finger 0 and right finger 1. Releasing left frees 0, which the last press takes,
  // while right keeps 1 and is not renumbered.
  ASSERT_EQ(run("press #Canvas/Left\n"
                "press #Canvas/Right\n"
                "release #Canvas/Left\n"
                "press screen 0.5 0.9"),
            kScriptPassed)
      << err.str();
  // Letting go over the button completes its click; the finger on the right panel is untouched, so
  // it has no up.
  EXPECT_EQ(probe().leftClicks, 1);
  EXPECT_EQ(probe().rightUps, 0);
  EXPECT_EQ(engine->ui().pressedBy(1), right);
  EXPECT_EQ(engine->ui().pressedBy(0), nullptr);  // the new finger took id 0, on empty screen
  EXPECT_EQ(engine->input.touchCount(), 2);
}

TEST_F(PlayScriptTest, FingersStayDownForTheirFrames) {
  // The numbers are exact: a tap is down for 2 updates, "hold 8" for 9 more, making 11, and the
  // last hold lets go as soon as the count reaches 16. It presses empty screen, so rightUps stays
  // at 1.
  EXPECT_EQ(run("tap #Canvas/Left\n"
                "expect PsProbe.heldFrames == 2 and PsProbe.fingers == 0\n"
                "hold #Canvas/Right 8\n"
                "expect PsProbe.heldFrames == 11 and PsProbe.fingers == 0\n"
                "hold screen 0.5 0.5 until PsProbe.heldFrames >= 16\n"
                "expect PsProbe.heldFrames == 16 and PsProbe.rightUps == 1"),
            kScriptPassed)
      << err.str();
}

TEST_F(PlayScriptTest, WorldObjectsArePointedAtThroughTheirColliderCentre) {
  // The ball's collider sits one unit right of its position, so only its
  // centre hits it.
  EXPECT_EQ(run("tap #Ball\n"
                "expect PsBall.downs == 1 and PsBall.ups == 1\n"
                "tap =PsBall.poke\n"
                "tap world 3 1\n"
                "tap world 2 1\n"
                "expect PsBall.downs == 3"),
            kScriptPassed)
      << err.str();
}

TEST_F(PlayScriptTest, DragAndPointerStepsMoveThePrimaryPointer) {
  // A drag ends exactly at its target and lets go by itself. The separate pointer steps keep the
  // pointer down between commands, so ups stays at 1 until "pointer up" makes it 2.
  EXPECT_EQ(run("drag #Ball -> world 5 2 over 10\n"
                "expect PsBall.dragX ~= 5 and PsBall.dragY ~= 2 and PsBall.ups == 1\n"
                "pointer down #Ball\n"
                "pointer move world 4 -1\n"
                "expect PsBall.dragX ~= 4 and PsBall.dragY ~= -1 and PsBall.ups == 1\n"
                "pointer up\n"
                "expect PsBall.ups == 2"),
            kScriptPassed)
      << err.str();
}

TEST_F(PlayScriptTest, KeysTiltFocusAndTheDevice) {
  // Key, tilt and focus show in the very next expect, but light and date need a "wait 1" for the
  // probe to poll them. "date -1y" counts from the date the script set, so 2031 becomes 2030. A
  // save key never set reads as 0.
  EXPECT_EQ(run("key space\n"
                "keydown left\n"
                "expect PsProbe.spaces == 1 and PsProbe.leftHeld == true\n"
                "keyup left\n"
                "expect PsProbe.leftHeld == false\n"
                "tilt 0.5 -0.8 0\n"
                "expect PsProbe.tiltX == 0.5\n"
                "focus lost\n"
                "expect PsProbe.focused == false\n"
                "focus gained\n"
                "expect PsProbe.focused == true\n"
                "light 40\n"
                "date 2031-06-15\n"
                "wait 1\n"
                "expect PsProbe.bright == 40 and PsProbe.year == 2031\n"
                "date -1y\n"
                "wait 1\n"
                "expect PsProbe.year == 2030\n"
                "pref best 7\n"
                "expect pref.best == 7 and pref.unset == 0"),
            kScriptPassed)
      << err.str();
  // Read from the engine's own store, to show that "pref" writes there and not into something
  // private to the script.
  EXPECT_EQ(engine->prefs.getInt("best", 0), 7);
}

TEST_F(PlayScriptTest, ValuesReadFieldsObjectsAndGameValues) {
  // The game's hook for names of its own: it fills out and returns true for a name it knows, and
  // returns false to leave the name unknown.
  engine->extraValue = [](const std::string& name, Value& out) {
    if (name == "text.3") return out = std::string("Hello"), true;
    if (name == "pref.level") return out = 5.0, true;  // the game's default
    return false;
  };
  // The 20 frames give Falling time to gain speed. In the last two lines, grouping "or" first
  // would make the first (1 == 2) and true, and the second true and (1 == 2), both false, so they
  // pass only with "and" binding tighter.
  EXPECT_EQ(run("wait 20\n"
                "expect PsProbe.shared == 42 and PsProbe.speed == 0.1\n"
                "expect PsProbe.label == \"a \\\"b\\\"\\nc\" and PsProbe.label != \"a\"\n"
                "expect #Marker.x == -2 and #Marker.y == 3 and #Marker.vx == 0\n"
                "expect #Falling.vy < -1 and #Falling.y < 0\n"
                "expect @PsProbe.target.active == 1 and @PsProbe.hidden.active == 0\n"
                "expect #Hidden.active == 0 and #Ball.active == 1\n"
                "expect text.3 == \"Hello\" and pref.level == 5\n"
                "expect scene == -1 and timescale == 1\n"
                // `and` binds before `or`
                "expect 1 == 2 and 1 == 1 or 2 == 2\n"
                "expect 1 == 1 or 1 == 2 and 1 == 2"),
            kScriptPassed)
      << err.str();
  // False however it is grouped, so a parser that made all mixed conditions true would be caught.
  EXPECT_EQ(run("expect 1 == 1 and 1 == 2 or 2 == 3"), kScriptFailed);
}

// `url` reads the last address the device let through; a refused one leaves it as it was.
TEST_F(PlayScriptTest, UrlIsTheLastWebAddressTheDeviceOpened) {
  EXPECT_EQ(run("expect url == \"\""), kScriptPassed) << err.str();
  // Both calls go to the device directly. The web address is let through and the mail address is
  // refused, so the first is still the one read.
  engine->device.openUrl("https://example.org/a");
  engine->device.openUrl("mailto:someone@example.org");
  EXPECT_EQ(run("expect url == \"https://example.org/a\""), kScriptPassed) << err.str();
}

TEST_F(PlayScriptTest, RepeatsNest) {
  // 3 x 2 taps make 6; the body of "repeat 0" is skipped, or there would be 7.
  EXPECT_EQ(run("repeat 3\n"
                "  repeat 2\n"
                "    tap #Canvas/Left\n"
                "  end\n"
                "end\n"
                "repeat 0\n"
                "  tap #Canvas/Left\n"
                "end\n"
                "expect PsProbe.leftClicks == 6"),
            kScriptPassed)
      << err.str();
}

TEST_F(PlayScriptTest, LogPrintsTheFrameAndReadsValues) {
  // Unquoted log text runs on through "#not a comment", whereas quoted text ends at its closing
  // quote, so what follows can be a comment. Logging takes no frame: both lines say frame 3.
  ASSERT_EQ(run("wait 3\nlog clicks {PsProbe.leftClicks} at {#Marker.x} #not a comment\n"
                "log \"two\\nlines\" # a comment"),
            kScriptPassed);
  EXPECT_EQ(out.str(), "frame 3: clicks 0 at -2 #not a comment\nframe 3: two\nlines\n");
}

TEST_F(PlayScriptTest, FailuresStopTheRunAndSayWhatWasSeen) {
  struct Case {
    const char* script;
    // Must occur in the error text. A failed condition lists the values it read, also of a
    // comparison that held, as #Ball.x in the first case.
    const char* message;
  };
  const Case cases[] = {
      {"wait 1\nexpect PsProbe.leftClicks == 5 and #Ball.x < 9\nlog after",
       "t.play:2: expect failed: PsProbe.leftClicks == 5 and #Ball.x < 9 "
       "(PsProbe.leftClicks is 0, #Ball.x is 2)"},
      {"until PsProbe.leftClicks > 0 timeout 5\nlog after",
       "t.play:1: until timed out after 5 frames: PsProbe.leftClicks > 0 "
       "(PsProbe.leftClicks is 0)"},
      {"expect PsProbe.label == \"a\"",
       "t.play:1: expect failed: PsProbe.label == \"a\" (PsProbe.label is \"a \\\"b\\\"\\nc\")"},
      {"tap #Nowhere", "t.play:1: tap #Nowhere: no active object Nowhere"},
      {"expect #Nowhere.x == 1", "(#Nowhere.x: no active object Nowhere)"},
      {"expect text.9 == \"x\"", "(text.9: unknown value"},
      {"release #Canvas/Left", "t.play:1: release #Canvas/Left: no finger is pressed there"},
      {"load nowhere", "t.play:1: load nowhere: there is no scene of that name"},
      {"load 1", "t.play:1: load 1: the scene did not load (scene is -1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // A fresh engine for each case, so that no click or frame of an earlier one changes the values
    // quoted.
    start();
    EXPECT_EQ(run(c.script), kScriptFailed);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    // Nothing was logged, so "log after" was not reached once the line before it had failed.
    EXPECT_EQ(out.str(), "");
  }
  // Speaks of the last case, "load 1", on its fresh engine: the one frame is the one the load
  // itself ran.
  EXPECT_EQ(engine->time.frame, 1) << "a failed load leaves its frame run";
}

TEST_F(PlayScriptTest, UntilWaitsForValuesThatDoNotExistYet) {
  // Reading an object that is not there makes its comparison false, not the run.
  EXPECT_EQ(run("until #Hidden.x == 0 or frame >= 3\nexpect frame == 3"), kScriptPassed)
      << err.str();
}

TEST_F(PlayScriptTest, LoadChangesTheSceneAsTheGameWould) {
  // The empty entry keeps index 2 for the other scene, so the indexes differ from the count of
  // real scenes.
  engine->build.scenes = {"playscript/probe.json", "", "playscript/other.json"};
  engine->build.named = {{"other", "playscript/other.json"}};
  // Each load has finished by the next command, which already sees the new scene's objects.
  // Loading by name leaves scene at -1, even though the same file is also index 2. The single
  // click shows that the probe scene was built anew.
  EXPECT_EQ(run("load 2\nexpect scene == 2 and #Other.active == 1 and #Ball.active == 0\nload 0\n"
                "tap #Canvas/Left\nexpect PsProbe.leftClicks == 1 and scene == 0\n"
                "load other\nexpect scene == -1 and #Other.active == 1"),
            kScriptPassed)
      << err.str();
}

// Repeats with no frame inside end at the budget of one frame, at the command's line.
TEST_F(PlayScriptTest, AFrameRunsAtMostItsBudgetOfCommands) {
  EXPECT_EQ(run("wait 1\nrepeat 1000000\nrepeat 1000000\nexpect 1 == 1\nend\nend"), kScriptFailed);
  EXPECT_NE(err.str().find("t.play:4: more than 100000 commands in frame 1"), std::string::npos)
      << err.str();
  // 100 x 990 = 99000 checks in one frame leave room for the repeats under the limit of 100000.
  // The waits after them each run a frame.
  EXPECT_EQ(run("repeat 100\nrepeat 990\nexpect 1 == 1\nend\nend\nrepeat 100\nwait 1\nend"),
            kScriptPassed)
      << err.str();
}

// The game's own request in the frame of a script's `load` comes later, and wins as any later
// request does: the run says so and goes on in the scene the game chose.
TEST_F(PlayScriptTest, ALoadGivesWayToTheGamesOwnRequestInTheSameFrame) {
  engine->build.scenes = {"playscript/probe.json", "", "playscript/other.json"};
  // Set from C++, so that the probe asks for scene 2 in the very frame that "load 0" runs.
  probe().goTo = 2;
  // The first load gives way and the run still passes. Nothing else asks during the second "load
  // 0", so that one takes the game to scene 0.
  EXPECT_EQ(run("load 0\nexpect scene == 2 and #Other.active == 1\nload 0\nexpect scene == 0"),
            kScriptPassed)
      << err.str();
  EXPECT_NE(err.str().find("t.play:1: load 0 gave way to the game's own request in the same frame"),
            std::string::npos)
      << err.str();
}

// A scene's way out can be checked before the scene it leads to is built: `asked` holds the last
// index asked for, also a missing one, which leaves the current scene running.
TEST_F(PlayScriptTest, AskedIsTheLastSceneAskedForByIndexEvenAMissingOne) {
  engine->build.scenes = {"playscript/probe.json", "", "playscript/other.json"};
  // -1 stands for no index asked for yet, as the fixture loads its scene from text.
  EXPECT_EQ(run("expect asked == -1\nload 2\nexpect asked == 2 and scene == 2"), kScriptPassed)
      << err.str();
  // Index 1 is the empty entry. The wait gives the engine a frame to act on the request, and scene
  // 2 is still running after it.
  engine->loadScene(1);
  EXPECT_EQ(run("wait 1\nexpect asked == 1 and scene == 2"), kScriptPassed) << err.str();
  // Past the end of the list, and read without a frame in between: asked is set by the request
  // itself.
  engine->loadScene(7);
  EXPECT_EQ(run("expect asked == 7"), kScriptPassed) << err.str();
}

TEST_F(PlayScriptTest, QuittingEndsTheRunWithoutRunningLaterChecks) {
  // Two waited frames and the one of the key make 3. The false check behind them is never reached,
  // and a run the game ended counts as passed.
  EXPECT_EQ(run("wait 2\nkey escape\nexpect PsProbe.leftClicks == 99"), kScriptPassed) << err.str();
  EXPECT_EQ(engine->time.frame, 3);

  // The old engine has quit, so the second half needs a new one.
  start();
  // Returning false ends the run after that frame, here the fifth, with the same result as a quit.
  // The hook reads the engine member when called, so it sees the current one.
  opts.afterFrame = [this] { return engine->time.frame < 5; };
  EXPECT_EQ(run("wait 100\nexpect 1 == 2"), kScriptPassed);
  EXPECT_EQ(engine->time.frame, 5);
}

TEST_F(PlayScriptTest, TheSameScriptGivesTheSameRun) {
  // Mixes tilt, a drag, clicks and a long hold with a falling body, so input timing and physics
  // both have to repeat.
  const char* script =
      "tilt 0.3 -1 0\ndrag #Ball -> world -3 2 over 7\ntap #Canvas/Left\nhold #Canvas/Right 1s\n"
      "wait 13";
  // Plain copies, because the next call of once() destroys the engine they were read from.
  struct State {
    long frame;
    float time, fallingY, dragX;
    int clicks;
  };
  auto once = [&] {
    start();
    EXPECT_EQ(run(script), kScriptPassed) << err.str();
    return State{engine->time.frame, engine->time.time, engine->find("Falling")->position().y,
                 engine->findComponent<PsBall>()->dragX, probe().leftClicks};
  };
  // The two runs happen one after the other, each on an engine of its own.
  State a = once(), b = once();
  EXPECT_EQ(a.frame, b.frame);
  // Floats are compared exactly: a run that is merely close would not be the same run.
  EXPECT_EQ(a.time, b.time);
  EXPECT_EQ(a.fallingY, b.fallingY);
  EXPECT_EQ(a.dragX, b.dragX);
  EXPECT_EQ(a.clicks, b.clicks);
}

// Records the screenshots asked of it.
class ShotPlatform : public Platform {
 public:
  bool screenshot(const DrawList&, const std::string& path) override {
    // Noted before the result is known, so a save that fails is recorded too. No file is written.
    paths.push_back(path);
    return works;
  }
  std::vector<std::string> paths;
  // Set to false to act as a platform whose save fails.
  bool works = true;
};

TEST_F(PlayScriptTest, ScreenshotsGoToTheirFolderAndAreOptional) {
  ShotPlatform platform;
  // The engine keeps a pointer to this local platform, while the engine itself is a member and
  // would outlive it; that decides the order at the end of the test.
  start(&platform);
  opts.screenshotDir = ::testing::TempDir() + "kf_shots";
  EXPECT_EQ(run("wait 1\nscreenshot title"), kScriptPassed) << err.str();
  // The runner adds the folder and ".png" to the name given in the script.
  EXPECT_EQ(platform.paths, (std::vector<std::string>{opts.screenshotDir + "/title.png"}));

  // With a folder set, a picture that cannot be saved fails the run.
  platform.works = false;
  EXPECT_EQ(run("screenshot broken"), kScriptFailed);
  EXPECT_NE(err.str().find("t.play:1: screenshot broken.png: could not save"), std::string::npos);

  // Without a folder the command is passed over with a note. The platform would still fail, so
  // passing shows that the result does not depend on it.
  opts.screenshotDir.clear();
  EXPECT_EQ(run("screenshot title"), kScriptPassed);
  EXPECT_NE(err.str().find("not saved: no --screenshot-dir"), std::string::npos);
  engine.reset();  // before the platform goes
}

}  // namespace
