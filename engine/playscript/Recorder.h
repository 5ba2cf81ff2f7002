// The recorder: a real play written down as a play script, so that a
// headless run of the script plays it again frame by frame. Before each frame
// it writes what that frame will apply (the input queued, a changed
// brightness, date or frame time); frames with nothing new become `wait N`;
// every few seconds an `expect` of the frame, the scene and the values the
// program asks for (the game's hero and chapter) makes a replay that drifts
// fail at the first check that differs. Every line is a command written by
// its row of the command table (Commands.h), so it reads back as what it
// recorded.
//
// Nothing is held back: the file is flushed after every frame, and the last
// `wait` line, always the file's last line, is written over in place as it
// grows, so a crash keeps the recording up to the frame it crashed in.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/playscript/PlayScript.h"

namespace kf {

class Engine;
struct InputEvent;

struct RecordOptions {
  // Values each check compares beyond `frame` and `scene` (`@Hero.x`,
  // `Story.chapter`); one that cannot be read at a check is left out of it.
  std::vector<std::string> checks;
  long checkEvery = 3 * 60;       // frames between checks
  bool replace = false;           // an existing file may be replaced
  std::vector<std::string> note;  // comment lines at the top
};

// A file that cannot be made or written; what() names it.
struct RecordError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Recorder {
 public:
  // Creates `path` and writes the header (`start` lines). An existing file is
  // refused unless `opts.replace`, and then only a regular file or a link
  // (the link itself is replaced, never followed). Throws RecordError, or
  // ScriptError for a check that is not a value.
  Recorder(const std::string& path, const ScriptStart& start, RecordOptions opts, Engine& e);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Before the engine's frame: what it will apply, and how long it lasts.
  void beforeFrame(Engine& e, float dt);
  // After it: counts the frame, checks now and then, flushes the file.
  void afterFrame(Engine& e);
  // The run ends: a last check, and the file is closed. Later calls do nothing.
  void finish(Engine& e);

  // False once a write failed: the recording stops there (error() says why).
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }
  long frames() const { return frames_; }

  // The `start` lines of a header, one a line.
  static std::string header(const ScriptStart& start);
  // A screen fraction the runner reads back as exactly `px` of `size`
  // pixels (`flip`: measured from the top, as `screen X Y`'s Y is).
  static std::string fraction(float px, float size, bool flip);

 private:
  void write(const std::string& text);
  void flush();
  void closeWait();
  void check(Engine& e);
  std::vector<std::string> inputLines(Engine& e, const std::vector<InputEvent>& events);

  std::string path_, error_;
  FILE* file_ = nullptr;
  RecordOptions opts_;
  std::vector<ScriptValue> checks_;
  long frames_ = 0, lastCheck_ = 0;
  long waitAt_ = -1, waitFrames_ = 0;  // the open `wait` line: where it starts, its count
  bool frameHasInput_ = false;
  float frameTime_;
  float light_;
  unsigned dateChanges_;
  Vec2 mouse_;
};

}  // namespace kf
