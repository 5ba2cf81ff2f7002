// The recorder: every kind of input becomes its line at its frame, idle frames
// become waits, the header reads back as it was written, nothing waits in a
// buffer after a frame, and the recording replays while a drifted one fails
// at its first check. A small scene: a probe that counts spaces and walks
// right while the right key is held.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/playscript/PlayScript.h"
#include "engine/playscript/Recorder.h"
#include "engine/playscript/ScriptAst.h"
#include "engine/runtime/Engine.h"

using namespace kf;
namespace fs = std::filesystem;

namespace {

// Drives an Engine and a Recorder together, frame by frame, and compares the text on disk with
// what the input should give. A test pushes input first, then calls frame(), which runs the
// recorder around the engine's own frame, and reads the last checks after finish. The fixture
// gives each of its tests a folder, an engine and a scene of its own, and fresh() starts over
// within a test. Other tests need no engine and hold the parser against the recorder's number
// format and the script rules. The last test plays a recording back in a new engine.
class RecWalker : public Behaviour {
 public:
  int spaces = 0;
  void update() override {
    Input& in = engine().input;
    if (in.keyPressed("space")) ++spaces;
    // The step ignores the frame time, so x depends only on how many frames the key is held. 0.25
    // is exact in binary, so sums of it can be compared with ==.
    if (in.keyHeld("right")) object->setPosition(object->position() + Vec3{0.25f, 0, 0});
  }
};

}  // namespace

KF_REGISTER(RecWalker) { c.field("spaces", &RecWalker::spaces); }

namespace {

const char* kScene = R"({"objects": [
  {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Walker", "components": [{"type": "RecWalker"}]}
]})";

// Opens the file anew on each call, so text still sitting in the recorder's own buffer would not
// show up here. A file that cannot be opened gives an empty string.
std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// pos is in pixels with y going up, while script lines count y from the top. On the 1280 x 720
// screen these tests run on, (320, 540) becomes 320/1280 = 0.25 and 1 - 540/720 = 0.25.
InputEvent pointerAt(InputEvent::Kind kind, int id, Vec2 pos) {
  InputEvent e;
  e.kind = kind;
  e.id = id;
  e.pos = pos;
  return e;
}
InputEvent keyEv(InputEvent::Kind kind, const std::string& key) {
  InputEvent e;
  e.kind = kind;
  e.key = key;
  return e;
}

class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs side by side out of each other's folders; a
    // folder left under the same name is cleared first.
    dir = fs::temp_directory_path() /
          ("kf-rec-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "play.rec";
    fresh();
  }
  void TearDown() override { fs::remove_all(dir); }
  void fresh() {
    // The recorder goes before the engine it was built with, and the old engine is gone before the
    // new one is made.
    rec.reset();
    engine.reset();
    engine = std::make_unique<Engine>();
    ASSERT_TRUE(engine->loadSceneFromJson(kScene, "rec.json"));
  }
  void startRecording(RecordOptions o = {}) {
    // If the constructor throws, rec keeps its old value. After a normal return the header is
    // already on disk.
    rec = std::make_unique<Recorder>(file.string(), ScriptStart{}, std::move(o), *engine);
  }
  // One frame, as the program's loop runs it.
  void frame(float dt = 1.0f / 60) {
    rec->beforeFrame(*engine, dt);
    engine->frame(dt);
    rec->afterFrame(*engine);
  }
  // Members are destroyed in reverse order, so rec goes before engine.
  fs::path dir, file;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Recorder> rec;
};

// ---- each kind of input, one frame ----

TEST_F(RecorderTest, EachInputBecomesItsLine) {
  using K = InputEvent::Kind;
  struct Case {
    const char* name;
    std::function<void(Engine&)> give;
    const char* line;  // what the frame writes, before its checks
  };
  // These events are captured by reference below, so they have to outlive the loop that runs the
  // cases.
  InputEvent tilt;
  tilt.kind = K::Tilt;
  tilt.tilt = {0.5f, -0.75f, 0};
  InputEvent lost;
  lost.kind = K::Focus;
  lost.focused = false;
  InputEvent stick;
  stick.kind = K::Stick;
  stick.pos = {0.5f, -0.25f};
  // An input line takes up the frame itself, so no wait follows it. The device lines, light and
  // date, take no frame, which is why those cases end in "wait 1".
  const Case cases[] = {
      {"pointer down",
       [](Engine& e) {
         e.input.push(pointerAt(K::PointerDown, 0, {640, 360}));
       },
       "pointer down screen 0.5 0.5\n"},
      {"moves of a frame: the last",
       [](Engine& e) {
         e.input.push(pointerAt(K::PointerMove, 0, {100, 100}));
         e.input.push(pointerAt(K::PointerMove, 0, {320, 540}));
       },
       "pointer move screen 0.25 0.25\n"},
      {"up where the mouse is",
       [](Engine& e) {
         // Nothing has moved the mouse in this new engine, so (0, 0) is where it already is and no
         // move is written.
         e.input.push(pointerAt(K::PointerUp, 0, {0, 0}));
       },
       "pointer up\n"},
      {"up elsewhere: moved there first",
       [](Engine& e) {
         // "pointer up" carries no position, so a move has to come first; "together" keeps the two
         // in one frame.
         e.input.push(pointerAt(K::PointerUp, 0, {640, 360}));
       },
       "together\n  pointer move screen 0.5 0.5\n  pointer up\nend\n"},
      {"a finger",
       [](Engine& e) {
         e.input.push(pointerAt(K::PointerDown, 2, {320, 540}));
       },
       "touch 2 down screen 0.25 0.25\n"},
      {"down and up in a frame",
       [](Engine& e) {
         e.input.push(keyEv(K::KeyDown, "space"));
         e.input.push(keyEv(K::KeyUp, "space"));
       },
       "key space\n"},
      {"key held", [](Engine& e) { e.input.push(keyEv(K::KeyDown, "right")); }, "keydown right\n"},
      {"key let go", [](Engine& e) { e.input.push(keyEv(K::KeyUp, "right")); }, "keyup right\n"},
      {"a name with a blank", [](Engine& e) { e.input.push(keyEv(K::KeyDown, "my key")); },
       "keydown \"my key\"\n"},
      {"tilt", [&](Engine& e) { e.input.push(tilt); }, "tilt 0.5 -0.75 0\n"},
      {"focus", [&](Engine& e) { e.input.push(lost); }, "focus lost\n"},
      {"stick", [&](Engine& e) { e.input.push(stick); }, "stick 0.5 -0.25\n"},
      {"two kinds in one frame",
       [&](Engine& e) {
         e.input.push(keyEv(K::KeyDown, "left"));
         e.input.push(tilt);
       },
       "together\n  keydown left\n  tilt 0.5 -0.75 0\nend\n"},
      {"brightness", [](Engine& e) { e.device.setBrightness(40); }, "light 40\nwait 1\n"},
      {"date", [](Engine& e) { e.device.setDate(2020, 2, 29); }, "date 2020-02-29\nwait 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    // Without replace the recorder refuses an existing file, so the previous case's recording has
    // to go.
    fs::remove(file);
    startRecording();
    std::string head = readAll(file);
    c.give(*engine);
    frame();
    rec->finish(*engine);
    std::string t = readAll(file).substr(head.size());
    // finish adds a closing check, so the text is cut at the first "expect".
    EXPECT_EQ(t.substr(0, t.find("expect")), c.line);
  }
}

TEST_F(RecorderTest, AFrameTimeOtherThanTheFixedOneIsWrittenAndUndone) {
  startRecording();
  // A frametime line stays in force until the next one. The odd frame is therefore followed by a
  // line that sets 1/60 again, and the third frame only makes the second one's wait grow to 2.
  frame(0.05f);
  frame();
  frame();
  rec->finish(*engine);
  std::string t = readAll(file);
  EXPECT_NE(t.find("frametime 0.05\nwait 1\nframetime 0.016666668\nwait 2\n"), std::string::npos)
      << t;
  // The replay gets the same game time.
  EXPECT_NEAR(engine->time.unscaledTime, 0.05 + 2.0 / 60, 1e-6);
}

// ---- waits, checks, the flush ----

TEST_F(RecorderTest, IdleFramesBecomeOneGrowingWaitOnDiskAfterEveryFrame) {
  startRecording();
  std::string head = readAll(file);
  for (int i = 1; i <= 5; ++i) {
    frame();
    // What a crash now would leave: the frames so far, all of them.
    EXPECT_EQ(readAll(file).substr(head.size()), "wait " + std::to_string(i) + "\n");
  }
  // Down and up in one frame become a single "key" line. It ends the wait at 5, and the idle
  // frames after it start a new count.
  engine->input.push(keyEv(InputEvent::Kind::KeyDown, "space"));
  engine->input.push(keyEv(InputEvent::Kind::KeyUp, "space"));
  frame();
  EXPECT_EQ(readAll(file).substr(head.size()), "wait 5\nkey space\n");
  for (int i = 0; i < 12; ++i) frame();
  EXPECT_EQ(readAll(file).substr(head.size()), "wait 5\nkey space\nwait 12\n");
}

TEST_F(RecorderTest, ChecksComeEveryFewSecondsWithTheValuesAskedFor) {
  RecordOptions o;
  // Counted in frames.
  o.checkEvery = 10;
  o.checks = {"#Walker.x", "RecWalker.spaces", "@NoSuchLiveThing.x"};
  // A class that is not registered is refused when the recording starts.
  EXPECT_THROW(startRecording(o), ScriptError);
  // The refused start must leave no file behind, or this second start, which does not ask to
  // replace, would throw as well.
  o.checks.pop_back();
  startRecording(o);
  engine->input.push(keyEv(InputEvent::Kind::KeyDown, "right"));
  for (int i = 0; i < 10; ++i) frame();
  rec->finish(*engine);
  std::string t = readAll(file);
  // keydown takes frame 1 and the wait the other nine. The walker steps in all ten, so x is 10 x
  // 0.25 = 2.5.
  EXPECT_NE(t.find("keydown right\nwait 9\nexpect frame == 10 and scene == -1 and #Walker.x == 2.5 "
                   "and RecWalker.spaces == 0\n"),
            std::string::npos)
      << t;
}

// ---- the file ----

TEST_F(RecorderTest, AnExistingFileIsKeptUnlessReplacingIsAsked) {
  // The temporary stream closes at the end of the statement, so the notes are on disk before the
  // recorder looks.
  std::ofstream(file) << "someone's notes\n";
  EXPECT_THROW(startRecording(), RecordError);
  EXPECT_EQ(readAll(file), "someone's notes\n");
  fs::create_directories(dir / "folder");
  RecordOptions o;
  o.replace = true;
  // Even with replace set, a folder is refused. The recorder is built directly here because
  // startRecording always uses file.
  EXPECT_THROW(
      rec = std::make_unique<Recorder>((dir / "folder").string(), ScriptStart{}, o, *engine),
      RecordError);
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  // A link is replaced, never written through.
  std::ofstream(dir / "target") << "kept\n";
  fs::remove(file);
  fs::create_symlink(dir / "target", file);
  startRecording(o);
  frame();
  rec->finish(*engine);
  EXPECT_EQ(readAll(dir / "target"), "kept\n");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_NE(readAll(file).find("wait 1\n"), std::string::npos);
}

TEST_F(RecorderTest, TheHeaderReadsBackAsItWasWritten) {
  ScriptStart st;
  // Above 2147483647, so a signed 32-bit step anywhere on the way would spoil it.
  st.seed = 4000000000u;
  st.scene = "2";
  st.width = 1366;
  st.height = 768;
  st.language = "ru";
  st.date = LocalDate{2024, 2, 29, 23, 59, 58};
  st.light = 37.5f;
  // A key with a blank has to be quoted to read back as one word.
  st.prefs = {{"progress", 14}, {"odd key", -3}};
  Script s = Script::parse(Recorder::header(st) + "wait 1\n", "h.play");
  EXPECT_TRUE(s.start.any);
  EXPECT_EQ(s.start.seed, st.seed);
  EXPECT_EQ(s.start.scene, "2");
  EXPECT_EQ(s.start.width, 1366);
  EXPECT_EQ(s.start.height, 768);
  EXPECT_EQ(s.start.language, "ru");
  ASSERT_TRUE(s.start.date);
  EXPECT_EQ(s.start.date->day, 29);
  EXPECT_EQ(s.start.date->hour, 23);
  EXPECT_EQ(s.start.date->second, 58);
  EXPECT_EQ(s.start.light, 37.5f);
  EXPECT_EQ(s.start.prefs, st.prefs);
  // Start lines fill s.start and add no command; only the wait counts.
  EXPECT_EQ(s.commands->size(), 1u);
}

TEST(RecorderFraction, EveryPixelReadsBackExactly) {
  for (float size : {720.0f, 768.0f, 1080.0f, 1366.0f, 333.0f, 2160.0f}) {
    // Goes five pixels past both edges, so fractions below 0 and above 1 are covered, and every
    // third position lies half a pixel further.
    for (int px = -5; px <= int(size) + 5; ++px) {
      for (bool flip : {false, true}) {
        float p = float(px) + (px % 3 == 0 ? 0.5f : 0.0f);
        double f = std::strtod(Recorder::fraction(p, size, flip).c_str(), nullptr);
        float back = float(flip ? (1 - f) * size : f * size);  // as the runner reads `screen X Y`
        ASSERT_EQ(back, p) << "size " << size << " pixel " << p << " flip " << flip;
      }
    }
  }
}

// ---- parsing what the recorder writes ----

TEST(RecorderLanguage, BlocksAndStartLinesRefuseWhatTheyCannotHold) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"wait 1\nstart seed 3\n", "'start' lines come first"},
      {"start seed 3\nstart seed 4\n", "'start seed' is given twice"},
      {"start size 10x10\n", "bad size '10x10'"},
      {"start lang english\n", "two-letter language code"},
      {"start date 2024-02-30\n", "bad date"},
      {"start date 2024-02-01 25:00:00\n", "bad time of day"},
      {"start colour red\n", "expected seed, scene, size"},
      {"together\nwait 3\nend\n", "'wait' cannot go in 'together'"},
      {"together\ntogether\nend\nend\n", "'together' cannot go in 'together'"},
      {"together\nkey space\n", "'together' without 'end'"},
      {"touch 0 down screen 0.5 0.5\n", "out of range"},
      {"stick 2 0\n", "out of range"},
      {"frametime 2\n", "out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Script::parse(c.text, "r.play");
      // Reached only when the text was accepted.
      ADD_FAILURE() << "parsed";
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// ---- replaying ----

TEST_F(RecorderTest, TheRecordingReplaysAndADriftedOneFailsAtItsFirstCheck) {
  RecordOptions o;
  o.checkEvery = 20;
  o.checks = {"#Walker.x", "RecWalker.spaces"};
  startRecording(o);
  auto give = [&](std::initializer_list<InputEvent> evs) {
    for (auto& e : evs) engine->input.push(e);
  };
  using K = InputEvent::Kind;
  // n counts from 0, so the check at frame 20 comes after n = 19, when the right key is already
  // up. The longer frame at n = 40 puts frametime lines into the recording too.
  for (int n = 0; n < 90; ++n) {
    if (n == 5) give({keyEv(K::KeyDown, "right")});
    if (n == 17) give({keyEv(K::KeyUp, "right"), keyEv(K::KeyDown, "space")});
    if (n == 18) give({keyEv(K::KeyUp, "space")});
    if (n == 30) give({keyEv(K::KeyDown, "space"), keyEv(K::KeyUp, "space")});
    frame(n == 40 ? 0.03f : 1.0f / 60);
  }
  rec->finish(*engine);
  const float x = engine->find("Walker")->position().x;
  const std::string text = readAll(file);

  auto replay = [&](const std::string& script, std::string& err) {
    // This discards the recorded engine, so x and the text were copied out beforehand.
    fresh();
    std::ostringstream out, errs;
    ScriptOptions so;
    so.out = &out;
    so.err = &errs;
    int rc = runScript(*engine, Script::parse(script, "play.rec"), so);
    err = errs.str();
    return rc;
  };
  std::string err;
  EXPECT_EQ(replay(text, err), kScriptPassed) << err << text;
  EXPECT_EQ(engine->find("Walker")->position().x, x);
  EXPECT_EQ(engine->time.frame, 90);

  // The right key let go a frame late: the first check after it names what it saw.
  std::string drifted = text;
  size_t at = drifted.find("together\n  keyup right");
  // Inserting at npos would throw, so a missing line stops the test here and shows the text.
  ASSERT_NE(at, std::string::npos) << text;
  // The extra frame holds the key for one more step of 0.25 and shifts all later lines, so the
  // first check is reached at frame 21.
  drifted.insert(at, "wait 1\n");
  EXPECT_EQ(replay(drifted, err), kScriptFailed);
  // The line number is one more than the newlines before the check, counted in the drifted text so
  // that the inserted line is included.
  int line = 1 + int(std::count(drifted.begin(),
                                drifted.begin() + long(drifted.find("expect frame == 20")), '\n'));
  EXPECT_NE(err.find("play.rec:" + std::to_string(line) + ": expect failed: frame == 20"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("#Walker.x is"), std::string::npos) << err;
}

}  // namespace
