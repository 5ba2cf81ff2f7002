// The parsed form of a play script, shared by the parser, the runner, the
// recorder and the command table only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace kf::ps {

// 60 frames a second, whatever the machine does.
constexpr int kFramesPerSecond = 60;

struct Selector {
  enum class Kind { Name, Type, TypeField, Bound, Screen, World };
  Kind kind = Kind::Name;
  std::string cls;     // Type, TypeField, Bound
  std::string member;  // Name: name or path; TypeField: field; Bound: operation
  Vec2 point;          // World: world units
  // Screen: 0 to 1 from the top left, in doubles so that a recorded pixel reads back exactly.
  double screenX = 0, screenY = 0;
  std::string text;  // as written, for messages and for matching a release to its press
  bool isObject() const { return kind != Kind::Screen && kind != Kind::World; }
};

struct Operand {
  enum class Kind {
    Literal,
    ClassField,
    Property,
    Pref,
    Extra,
    Scene,
    Asked,
    TimeScale,
    Frame,
    Time,
    Cursor,
    Url,
    SoundPaused
  };
  Kind kind = Kind::Literal;
  Value literal;
  std::string cls;  // ClassField
  // ClassField: field; Property: x y active vx vy focused; Pref: key; Extra: name; Cursor: x y
  std::string member;
  Selector sel;      // Property
  std::string text;  // as written
};

struct Comparison {
  Operand lhs;
  std::string op;  // == != < <= > >= ~=
  Operand rhs;
};

// Alternatives joined by `or`, each a run of comparisons joined by `and`.
struct Condition {
  std::vector<std::vector<Comparison>> anyOf;
  std::string text;
};

// A log line: literal text and values read when it prints.
struct LogPart {
  std::string text;
  std::optional<Operand> value;
};

struct Command {
  enum class Kind {
    Wait,
    Tap,
    Press,
    Release,
    Hold,
    HoldUntil,
    Drag,
    PointerDown,
    PointerMove,
    PointerUp,
    Key,
    KeyDown,
    KeyUp,
    Tilt,
    Light,
    Date,
    ShiftYears,
    Focus,
    Pref,
    LoadIndex,
    LoadName,
    Until,
    Expect,
    Screenshot,
    Repeat,
    Log,
    Together,
    FrameTime,
    Stick,
    TouchDown,
    TouchMove,
    TouchUp,
    Count  // not a command: how many kinds there are (each has its row in Commands.cpp)
  };
  Kind kind = Kind::Wait;
  int line = 0;
  std::string word;  // the command as written, for messages
  Selector sel, to;
  Condition cond;
  long frames = 0;   // wait, hold, drag's `over`, a timeout
  long number = 0;   // repeat count, pref value, scene index, years, touch id
  Vec3 vec;          // tilt; stick, light and frame time in x (and y); date as year, month, day
  bool on = false;   // focus gained
  std::string text;  // key, pref key, scene name, screenshot name
  std::vector<LogPart> log;
  std::vector<Command> body;  // repeat, together
};

// A text as a script writes it: quoted, with \n, \" and \\.
std::string quoteText(const std::string& s);
// Whether the class or one of its bases registers the operation, whatever its argument.
bool hasOperation(const ClassInfo* info, const std::string& op);

}  // namespace kf::ps
