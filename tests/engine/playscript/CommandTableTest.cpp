// The table of play-script commands: one row a name, one row a kind, and
// every command written down by its row (as the recorder writes it) reads
// back as the same command and runs as the line it came from did. Runs on the
// probe scene of PlayScriptTest (its classes PsProbe and PsBall).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/playscript/Commands.h"
#include "engine/playscript/PlayScript.h"
#include "engine/playscript/ScriptAst.h"
#include "engine/runtime/Engine.h"

using namespace kf;

namespace {

// Checks that the command table answers lookups by name and by kind with the same row, and that a
// line survives being parsed, written and run. Each sample is parsed, written by its row and
// parsed again, then the given and the written line run on engines of their own and their results
// are compared. Runs share no state, but they need the probe classes registered in
// PlayScriptTest.cpp linked into the same program. Files are read through one helper that gives an
// empty string for a file it cannot open, so callers check for that.
std::string readFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Every line of these commands and their blocks, as the table writes them.
std::string written(const Script& s) { return ps::writeCommands(*s.commands); }

// What is compared of a run. The scene itself is gone by then, so a command's effect on it shows
// only through the checks the script makes.
struct Outcome {
  int status;
  std::string out, err;
};

// Builds a new engine for each call, so a scene, saved value or held finger of one run cannot
// reach the next.
Outcome runOnProbe(const std::string& text) {
  Engine engine;
  engine.build.contentDir = KF_FIXTURE_DIR;
  // Indexes count the empty entry: "load 2" means other.json, the third place.
  engine.build.scenes = {"playscript/probe.json", "", "playscript/other.json"};
  // The name "12" is all digits, so that a quoted "12" is shown to be looked up as a name and not
  // taken for an index.
  engine.build.named = {{"other", "playscript/other.json"}, {"12", "playscript/other.json"}};
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
  // Outcome cannot do.
  EXPECT_TRUE(engine.loadSceneFromJson(
      readFile(std::string(KF_FIXTURE_DIR) + "/playscript/probe.json"), "probe.json"));
  std::ostringstream out, err;
  ScriptOptions opts;
  opts.out = &out;
  opts.err = &err;
  // Both streams are locals that opts points to, so their text is copied into the Outcome before
  // they go.
  int status = runScript(engine, Script::parse(text, "t.play"), opts);
  return {status, out.str(), err.str()};
}

// Looks from the rows outward, then counts per kind, because a kind with no row at all would never
// come up in the loop over rows.
TEST(CommandTable, OneRowForEachNameAndForEachKind) {
  std::set<std::string> names;
  // Kinds serve as indexes here, so Count has to stay the last enumerator.
  std::vector<int> rowsOfKind(size_t(ps::Command::Kind::Count), 0);
  for (const ps::CommandRow& row : ps::commandTable()) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(names.insert(row.name).second) << "two rows are named " << row.name;
    // Compares addresses: a lookup has to return the table's own row, not an equal copy.
    EXPECT_EQ(ps::findCommand(row.name), &row);
    EXPECT_TRUE(row.parse && row.run && row.write);
    EXPECT_FALSE(row.kinds.empty());
    for (ps::Command::Kind k : row.kinds) {
      ++rowsOfKind[size_t(k)];
      EXPECT_EQ(&ps::commandOf(k), &row);
    }
  }
  // A count of 0 is a kind that cannot be written, 2 a kind whose row is ambiguous.
  for (size_t k = 0; k < rowsOfKind.size(); ++k)
    EXPECT_EQ(rowsOfKind[k], 1) << "kind " << k << " is made by " << rowsOfKind[k] << " rows";
  // The script's frame is not a command, and a name is a whole word.
  for (const char* word : {"start", "end", "", "ta", "Tap", "tap "})
    EXPECT_EQ(ps::findCommand(word), nullptr) << word;
}

// The language's page and the fuzzer's dictionary name every command.
TEST(CommandTable, ThePageAndTheFuzzDictionaryNameEveryCommand) {
  const std::string page =
      readFile(std::string(KF_FIXTURE_DIR) + "/../../engine/playscript/README.md");
  const std::string dict = readFile(std::string(KF_FIXTURE_DIR) + "/../fuzz/playscript.dict");
  // A wrong path reads as empty text; stopping here gives one clear failure instead of one for
  // each row.
  ASSERT_FALSE(page.empty());
  ASSERT_FALSE(dict.empty());
  for (const ps::CommandRow& row : ps::commandTable()) {
    const std::string name = row.name;
    // The name must be followed by a space or the closing backtick, so the line of "keydown" does
    // not count for "key".
    EXPECT_TRUE(page.find("| `" + name + " ") != std::string::npos ||
                page.find("| `" + name + "`") != std::string::npos)
        << "engine/playscript/README.md has no line of " << name;
    // Just the opening quote is matched, since an entry may go on after the name.
    EXPECT_NE(dict.find("\"" + name), std::string::npos)
        << "tests/fuzz/playscript.dict has no " << name;
  }
}

// The whole message is compared, so letting another command into "together", or reordering those
// rows, changes the text expected here.
TEST(CommandTable, TogetherNamesTheRowsOfOneFrame) {
  try {
    Script::parse("together\nwait 3\nend\n", "x.play");
    FAIL() << "parsed";
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(),
                 "x.play:2: 'wait' cannot go in 'together', which holds the input of one frame "
                 "(pointer, touch, key, keydown, keyup, tilt, stick, focus, light, date)");
  }
}

// A command (first its setup, then after it what shows it ran) and how its
// row writes it: "" when as given.
struct Sample {
  // Lines run ahead of the command, such as the press that a release needs. They take no part in
  // the round trip.
  const char* before;
  // Exactly one top-level command; a block with its "end" counts as one.
  const char* command;
  // Differs where a default or unit is spelled out: "wait 1.5s" becomes "wait 90" (1.5 x 60). Use
  // "" and not null, as the test reads its first character.
  const char* writtenAs;
  // Checks that must pass after the command; with "" only the round trip and the equality of the
  // two runs are tested.
  const char* after;
};

// Needs a sample for each row and each kind, or the last loop of the test below fails. The frame
// counts are exact: a drag over 20 frames ends at frame 22, one over 0.5s, that is 30 frames, at
// 32.
const Sample kSamples[] = {
    {"", "wait 1.5s", "wait 90", "expect frame == 90"},
    {"", "wait 0", "", "expect frame == 0"},
    {"", "tap #Canvas/Left", "", "expect PsProbe.leftClicks == 1"},
    {"", "tap world 3 1", "", "expect PsBall.downs == 1 and PsBall.ups == 1"},
    {"", "press =PsProbe.downRight", "", "expect PsProbe.rightDowns == 1 and PsProbe.fingers == 1"},
    {"press screen 0.5 0.5", "release screen 0.5 0.5", "", "expect PsProbe.fingers == 0"},
    {"", "hold #Canvas/Right 10", "", "expect PsProbe.rightDowns == 1 and PsProbe.rightUps == 1"},
    {"", "hold #Canvas/Right until PsProbe.heldFrames >= 5",
     "hold #Canvas/Right until PsProbe.heldFrames >= 5 timeout 600",
     "expect PsProbe.rightUps == 1 and PsProbe.heldFrames == 5"},
    {"", "drag world 3 1 -> world 0 0", "drag world 3 1 -> world 0 0 over 20",
     "expect PsBall.ups == 1 and frame == 22"},
    {"", "drag @PsBall -> screen 0.1 0.1 over 0.5s", "drag @PsBall -> screen 0.1 0.1 over 30",
     "expect PsBall.ups == 1 and frame == 32"},
    {"", "pointer down world 3 1", "", "expect PsBall.downs == 1 and PsBall.ups == 0"},
    {"pointer down world 3 1", "pointer move world 1 0", "", "expect PsBall.dragX ~= 1"},
    {"pointer down world 3 1", "pointer up", "", "expect PsBall.ups == 1"},
    {"", "touch 2 down screen 0.3 0.8", "", "expect PsProbe.fingers == 1"},
    {"touch 2 down screen 0.3 0.8", "touch 2 move screen 0.4 0.8", "",
     "expect PsProbe.fingers == 1"},
    {"touch 2 down screen 0.3 0.8", "touch 2 up screen 0.4 0.8", "", "expect PsProbe.fingers == 0"},
    {"", "key space", "", "expect PsProbe.spaces == 1"},
    {"", "key \"#odd key\"", "", "expect PsProbe.spaces == 0"},
    {"", "keydown left", "", "expect PsProbe.leftHeld == true"},
    {"keydown left", "keyup left", "", "expect PsProbe.leftHeld == false"},
    {"", "tilt 0.5 -0.87 0.1", "", "expect PsProbe.tiltX == 0.5"},
    {"", "stick 0.7 -1", "", ""},
    {"", "focus lost", "", "expect PsProbe.focused == false"},
    {"focus lost", "focus gained", "", "expect PsProbe.focused == true"},
    {"", "light 20.5", "", "wait 1\nexpect PsProbe.bright == 20.5"},
    {"", "date 2020-02-29", "", "wait 1\nexpect PsProbe.year == 2020"},
    {"date 2020-02-29", "date -1y", "", "wait 1\nexpect PsProbe.year == 2019"},
    {"date 2020-02-29", "date +3y", "", "wait 1\nexpect PsProbe.year == 2023"},
    {"", "frametime 0.033333335", "", "wait 3\nexpect time ~= 0.1"},
    {"", "together\n  keydown left\n  tilt 0.5 -1 0\n  pointer up\nend", "",
     "expect PsProbe.leftHeld == true and PsProbe.tiltX == 0.5 and frame == 1"},
    {"", "pref best 14", "", "expect pref.best == 14"},
    {"", "pref \"two words\" -3", "", ""},
    {"", "load 2", "", "expect scene == 2"},
    {"", "load other", "", "expect scene == -1 and #Other.active == 1"},
    {"", "load \"12\"", "", "expect scene == -1 and #Other.active == 1"},
    {"", "until frame >= 5", "until frame >= 5 timeout 600", "expect frame == 5"},
    {"", "until PsProbe.label == \"a \\\"b\\\"\\nc\" and frame > 3 or frame < -1 timeout 1s",
     "until PsProbe.label == \"a \\\"b\\\"\\nc\" and frame > 3 or frame < -1 timeout 60",
     "expect frame == 4"},
    {"", "expect PsProbe.shared == 42 and #Hidden.active == 0 and @PsProbe.target.active == 1", "",
     ""},
    {"", "screenshot first", "", ""},
    {"", "repeat 3\n  key space\n  repeat 0\n    wait 1\n  end\nend", "",
     "expect PsProbe.spaces == 3 and frame == 3"},
    {"", "log clicks {PsProbe.leftClicks} at \"{frame}\" {nothing.here}",
     "log \"clicks {PsProbe.leftClicks} at \\\"{frame}\\\" {nothing.here}\"", ""},
};

// Three claims for each sample: the written text is the expected one, writing is stable after one
// round, and both texts behave alike.
TEST(CommandTable, EveryCommandIsWrittenAsALineThatReadsBackAndRunsTheSame) {
  std::set<std::string> rowsSeen;
  std::set<ps::Command::Kind> kindsSeen;
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.command);
    const std::string given = std::string(s.command) + "\n";
    const std::string expected = *s.writtenAs ? std::string(s.writtenAs) + "\n" : given;
    Script parsed = Script::parse(given, "t.play");
    // Fatal, because front() of an empty list is undefined.
    ASSERT_EQ(parsed.commands->size(), 1u);
    const ps::Command& c = parsed.commands->front();
    rowsSeen.insert(ps::commandOf(c.kind).name);
    kindsSeen.insert(c.kind);
    // Written by its row, read back, written again: the same line.
    const std::string line = written(parsed);
    // Defaults are filled in here once: "until frame >= 5" gains "timeout 600", and the second
    // writing below must add nothing more.
    EXPECT_EQ(line, expected);
    Script again = Script::parse(line, "t.play");
    EXPECT_EQ(written(again), line);
    EXPECT_EQ(again.commands->front().kind, c.kind);
    // Run after the same setup, the line given and the line written do the same.
    const std::string before = *s.before ? std::string(s.before) + "\n" : "";
    // An empty check becomes a blank line, which the parser skips.
    const std::string after = std::string(s.after) + "\n";
    Outcome asGiven = runOnProbe(before + given + after);
    Outcome asWritten = runOnProbe(before + line + after);
    EXPECT_EQ(asGiven.status, kScriptPassed) << asGiven.err;
    // The two runs are compared with each other as well as with success, so messages and logged
    // frame numbers must agree too.
    EXPECT_EQ(asWritten.status, asGiven.status) << asWritten.err;
    EXPECT_EQ(asWritten.out, asGiven.out);
    EXPECT_EQ(asWritten.err, asGiven.err);
  }
  // Makes the samples complete: a command added to the table without one fails here by name.
  for (const ps::CommandRow& row : ps::commandTable()) {
    EXPECT_TRUE(rowsSeen.count(row.name)) << "no sample of " << row.name;
    for (ps::Command::Kind k : row.kinds)
      EXPECT_TRUE(kindsSeen.count(k)) << "no sample of " << row.name << " kind " << int(k);
  }
}

// What a recording writes (a command the recorder builds, not parses) is the
// table's line: the values it clamps and shortens read back exactly.
TEST(CommandTable, WrittenNumbersReadBackExactly) {
  using K = ps::Command::Kind;
  ps::Command tilt;
  tilt.kind = K::Tilt;
  // Awkward floats on purpose: 0.1 and -1/3 have no exact binary form, and 100 is the upper end of
  // the range that tilt accepts.
  tilt.vec = {0.1f, -1.0f / 3.0f, 100.0f};
  ps::Command frame;
  frame.kind = K::FrameTime;
  // Only x is set; y and z must come back as the defaults they were built with.
  frame.vec.x = 1.0f / 60.0f;
  for (const ps::Command& c : {tilt, frame}) {
    const std::string line = ps::writeCommand(c);
    SCOPED_TRACE(line);
    // writeCommand gives the line without its newline, so one is added before parsing.
    Script s = Script::parse(line + "\n", "t.play");
    const ps::Command& back = s.commands->front();
    EXPECT_EQ(back.kind, c.kind);
    // Exact equality, not nearness: a value rounded in the text would make a replay drift from the
    // recorded run.
    EXPECT_EQ(back.vec.x, c.vec.x);
    EXPECT_EQ(back.vec.y, c.vec.y);
    EXPECT_EQ(back.vec.z, c.vec.z);
  }
}

}  // namespace
