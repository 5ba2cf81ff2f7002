// Play scripts: the game driven by a script instead of a person, so that a
// puzzle can be proven solvable and a bug replayed frame by frame. The
// language is described in engine/playscript/README.md; this runner knows
// nothing of the game: it speaks through input events, the class registry
// and Engine::extraValue.
//
// Every frame the runner makes lasts exactly 1/60 s and nothing reads the wall
// clock, so a script, a seed and a data dir always give the same run.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/services/Device.h"

namespace kf {

class Engine;

namespace ps {
struct Command;
struct Operand;
}  // namespace ps

// The largest numbers a script (and the program's --frames) may give, so
// that no count overflows and no wait outlasts any sensible run: a run or a
// duration of at most a day at 60 frames a second, a repeat count of at most
// a million, repeat blocks nested at most 256 deep (engine/playscript/README.md).
constexpr long kMaxRunFrames = 24L * 60 * 60 * 60;
constexpr long kMaxRepeatCount = 1000000;
constexpr size_t kMaxRepeatDepth = 256;
// The commands a script may run between two frames: past it the run fails at
// the command (its line), so repeats nested with no wait inside end soon.
constexpr long kMaxCommandsPerFrame = 100000;
// `touch N`: fingers 1 to this (0 is the mouse).
constexpr long kMaxFinger = 1000;

struct ScriptOptions {
  std::string screenshotDir;  // empty: `screenshot` says it saved nothing
  // Where `log` lines and failure messages go; the standard streams when null.
  std::ostream* out = nullptr;
  std::ostream* err = nullptr;
  // Called after every frame (a window may present it); false ends the run
  // as a quit would.
  std::function<bool()> afterFrame;
};

// A script that cannot be parsed. what() is "FILE:LINE: message" and the
// message quotes the offending word.
struct ScriptError : std::runtime_error {
  ScriptError(std::string file, int line, std::string word, const std::string& message);
  std::string file;
  int line = 0;  // 0: the file itself (it could not be read)
  std::string word;
};

// The `start` lines at the top of a script (a recording writes them): how the
// program was set up when the run began. The program applies them before the
// first scene loads; an option given on its command line wins over its line.
struct ScriptStart {
  bool any = false;  // the script has `start` lines at all
  std::optional<uint32_t> seed;
  std::string scene;          // build index or name; empty: not given
  int width = 0, height = 0;  // 0: not given
  std::string language;
  std::optional<LocalDate> date;
  std::optional<float> light;
  // The whole save the run began on: a script with `start` lines begins on
  // exactly these keys (none: an empty save).
  std::vector<std::pair<std::string, int>> prefs;
};

struct Script {
  std::string file;
  std::shared_ptr<const std::vector<ps::Command>> commands;
  ScriptStart start;

  // Both throw ScriptError. Class, field and operation names are checked
  // against the registry here, so a misspelt name fails before the run.
  // parseFile reads only a regular file of at most kMaxScriptBytes; parse
  // takes any text (a fuzzer may call it).
  static Script parseFile(const std::string& path);
  static Script parse(const std::string& text, const std::string& file);
};

// A screenshot's name is a plain file name in the screenshot folder: no '/'
// or '\\', not starting with '.', no control characters, at most 200 bytes.
// False, with `why`, for any other (the parser refuses the script).
bool screenshotNameOk(const std::string& name, std::string& why);

// A value as a condition reads it (`@Hero.x`, `Story.chapter`,
// `scene`), parsed once and read at any frame: what a recorder checks.
class ScriptValue {
 public:
  // Throws ScriptError naming `file` for a value a script could not read.
  ScriptValue(const std::string& text, const std::string& file);
  ~ScriptValue();
  ScriptValue(ScriptValue&&) noexcept;
  ScriptValue& operator=(ScriptValue&&) noexcept;
  const std::string& text() const { return text_; }
  // False, with `why`, when it cannot be read now (no live object of that class).
  bool read(Engine& e, Value& out, std::string& why) const;

 private:
  std::string text_;
  std::unique_ptr<ps::Operand> operand_;
};

// The names of the script's commands, in the order the language's page lists
// them, joined by ", " (for a program's help).
std::string scriptCommandNames();

// Exit statuses of a run.
enum : int { kScriptPassed = 0, kScriptFailed = 1, kScriptUnparsable = 2 };

// Runs the script on the engine's current scene. Stops at the first check
// that fails (message on `err` naming file, line and what was seen), or when
// the game quits (status 0 unless a check had failed before).
int runScript(Engine& engine, const Script& script, const ScriptOptions& opts = {});
// Parses then runs; a script that cannot be parsed gives status 2.
int runScriptFile(Engine& engine, const std::string& file, const ScriptOptions& opts = {});

}  // namespace kf
