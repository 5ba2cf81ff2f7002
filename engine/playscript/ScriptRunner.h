// The runner's steps: reading what a script points at and reads (Reader),
// and running frames, fingers and checks (Runner). Shared by the files of this
// folder only: ScriptRunner.cpp runs a script, and each row of the command
// table (Commands.cpp) runs its own command through a Runner. It stops at the
// first failed check, since every later check would only report the
// consequences of the first.
#pragma once

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/playscript/PlayScript.h"
#include "engine/playscript/ScriptAst.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"

namespace kf::ps {

struct Failed {
  std::string message;
};
struct Stopped {};  // the game quit, or the host ended the run

// A value read for a condition, or why it could not be read.
struct Reading {
  bool ok = true;
  Value value;
  std::string why;
};

// A value as a message or a log shows it (texts quoted unless `quoted` is false).
std::string show(const Value& v, bool quoted = true);

// Reads what scripts point at and read: selectors and values, through the
// class registry and Engine::extraValue.
class Reader {
 public:
  explicit Reader(Engine& e) : e_(e) {}

  // The object an object selector points at; null, with `why`, for none.
  Object* resolve(const Selector& s, std::string& why);

  // The first active control whose click or pointer events call Type.op, or
  // collider whose object carries a Type with that operation.
  Object* bound(const std::string& cls, const std::string& op);

  // A value now: a literal, a field, a property of an object, a game value.
  Reading read(const Operand& o);

  // The rows reach the engine's input, device and save through it.
  Engine& e_;
};

class Runner : public Reader {
 public:
  Runner(Engine& e, const Script& s, const ScriptOptions& o)
      : Reader(e),
        script_(s),
        opts_(o),
        out_(o.out ? *o.out : std::cout),
        err_(o.err ? *o.err : std::cerr) {}

  int run();

  // What the command table's rows run with: frames, points, fingers, checks.

  struct Finger {
    int id;
    Vec2 pos;
    std::string selector;  // as written at the press
    Object* object;        // what the press pointed at, if anything
  };

  // ---- frames and failures ----

  // Inside `together` the events gather and the block runs one frame at its end.
  void frame();
  void frames(long n);

  [[noreturn]] void fail(const Command& c, const std::string& what);

  Camera& camera(const Command& c);

  // The screen pixel (origin bottom left) a selector points at.
  Vec2 point(const Command& c, const Selector& s, Object** hit = nullptr);

  // ---- fingers ----

  int freeFinger() const;

  void pointer(InputEvent::Kind kind, int id, Vec2 pos);

  void press(const Command& c);

  // The finger pressed at this selector: matched by how it was written, else
  // by the object it pointed at.
  void release(const Command& c);

  void releaseLast();

  // A value that cannot be read makes its comparison false: `until` keeps
  // waiting for it (the object may not exist yet), `expect` fails.
  bool holds(const Condition& c);

  // "(Lift.floor is 4, #Door.active is 0)": every value the condition read.
  std::string seen(const Condition& c);

  void until(const Command& c, const std::string& what);

  // ---- commands ----

  void exec(const std::vector<Command>& cmds);

  // A command runs as its row of the command table says.
  void exec(const Command& c);

  void load(const Command& c);

  void screenshot(const Command& c);

  // The run's state, which the rows read and set (fingers, the frame time, a
  // `together` gathering, the log's stream).
  const Script& script_;
  const ScriptOptions& opts_;
  std::ostream& out_;
  std::ostream& err_;
  std::vector<Finger> fingers_;
  const Command* current_ = nullptr;
  float frameTime_ = 1.0f / kFramesPerSecond;  // `frametime` changes it
  bool batching_ = false;                      // in a `together` block
  long commandsThisFrame_ = 0;                 // run since the last frame
  std::optional<Vec2> pendingMouse_;           // the mouse as this frame's events leave it
};

}  // namespace kf::ps
