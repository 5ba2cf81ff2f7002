// The command table: one row a command. A row reads its words (through the
// parser's grammar, ScriptParser.h), runs (through the runner's steps,
// ScriptRunner.h) and writes itself down as a line the parser reads back as
// the same command, which is what the recorder writes. Every error a row
// raises names the line and the word, as the parser's own do.
#include "engine/playscript/Commands.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "engine/playscript/ScriptParser.h"
#include "engine/playscript/ScriptRunner.h"

namespace kf::ps {

// Tries 6, 7, 8 and then 9 significant digits and stops at the first text that strtof turns back
// into the same float; 9 digits are enough for any finite 32-bit float. 0.1f stops at "0.1", while
// a third fails as "0.333333" and "0.3333333" and comes out as "0.33333334".
std::string shortestFloat(float v) {
  char buf[32];
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  // Minus zero compares equal to zero, so the loop stops at "-0"; the sign is dropped here and the
  // number reads back as plain zero.
  if (std::strcmp(buf, "-0") == 0) return "0";
  return buf;
}

// Quotes a word that LineReader::split would otherwise lose or cut: an empty one, one that starts
// with '#', or one with a blank, a quote or a backslash. A '#' further in starts no comment, so
// a#b stays bare and #b is quoted.
std::string scriptWord(const std::string& s) {
  bool plain = !s.empty() && s[0] != '#' && s.find_first_of(" \t\r\n\"\\") == std::string::npos;
  return plain ? s : quoteText(s);
}

// The zero padding is needed because Parser::date takes exactly ten characters, with dashes at the
// fifth and eighth: 2024, 3, 5 gives 2024-03-05.
std::string dateText(int year, int month, int day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

namespace {

using K = Command::Kind;

// ---- the words rows share ----

std::string frames(long n) { return std::to_string(n); }

void inputEvent(Runner& r, InputEvent ev) {
  r.e_.input.push(ev);
  r.frame();
}

// `key`, `keydown`, `keyup`: a key goes down, up, or both in one frame.
void parseKey(Parser& p, Command& c) {
  // Three rows share this function, so the kind comes from c.word, which Script::parse sets before
  // it calls the row. A word other than the first two becomes KeyUp.
  c.kind = c.word == "key" ? K::Key : c.word == "keydown" ? K::KeyDown : K::KeyUp;
  c.text = p.name("key name");
}
void runKey(Runner& r, const Command& c) {
  InputEvent ev;
  ev.key = c.text;
  if (c.kind != K::KeyUp) {
    ev.kind = InputEvent::Kind::KeyDown;
    r.e_.input.push(ev);
  }
  // 'key' passes both tests and pushes down, then up, before the single frame() below. The same
  // event object is reused, so the up event carries the same key.
  if (c.kind != K::KeyDown) {
    ev.kind = InputEvent::Kind::KeyUp;
    r.e_.input.push(ev);
  }
  r.frame();
}
std::string writeKey(const Command& c) {
  return std::string(c.kind == K::Key       ? "key "
                     : c.kind == K::KeyDown ? "keydown "
                                            : "keyup ") +
         scriptWord(c.text);
}

// ---- the rows ----

const CommandRow kRows[] = {
    {"wait",
     {K::Wait},
     [](Parser& p, Command& c) {
       c.kind = K::Wait;
       c.frames = p.duration("duration");
     },
     [](Runner& r, const Command& c) { r.frames(c.frames); },
     [](const Command& c) { return "wait " + frames(c.frames); }},

    {"tap",
     {K::Tap},
     [](Parser& p, Command& c) {
       c.kind = K::Tap;
       c.sel = p.selector();
     },
     [](Runner& r, const Command& c) {
       // The point is worked out once, before the press, so the release goes to the same spot even
       // if the object moves in between.
       Vec2 at = r.point(c, c.sel);
       int id = r.freeFinger();
       r.pointer(InputEvent::Kind::PointerDown, id, at);
       r.frames(2);
       r.pointer(InputEvent::Kind::PointerUp, id, at);
       r.frame();
     },
     [](const Command& c) { return "tap " + c.sel.text; }},

    {"press",
     {K::Press},
     [](Parser& p, Command& c) {
       c.kind = K::Press;
       c.sel = p.selector();
     },
     [](Runner& r, const Command& c) { r.press(c); },
     [](const Command& c) { return "press " + c.sel.text; }},

    {"release",
     {K::Release},
     [](Parser& p, Command& c) {
       c.kind = K::Release;
       c.sel = p.selector();
     },
     [](Runner& r, const Command& c) { r.release(c); },
     [](const Command& c) { return "release " + c.sel.text; }},

    {"hold",
     {K::Hold, K::HoldUntil},
     [](Parser& p, Command& c) {
       c.sel = p.selector();
       if (p.reader().peekIs("until")) {
         p.reader().next("");
         c.kind = K::HoldUntil;
         c.cond = p.condition();
         // 'frames' has two meanings in this row: the limit of the wait for HoldUntil, and the
         // length of the hold for Hold.
         c.frames = p.timeout();
       } else {
         c.kind = K::Hold;
         c.frames = p.duration("duration or 'until'");
       }
     },
     [](Runner& r, const Command& c) {
       r.press(c);
       if (c.kind == K::HoldUntil)
         r.until(c, "hold");
       else
         r.frames(c.frames);
       r.releaseLast();
     },
     [](const Command& c) {
       // The timeout is written even when the script left it to the default, so the recorded line
       // does not depend on what that default is.
       return "hold " + c.sel.text +
              (c.kind == K::HoldUntil ? " until " + c.cond.text + " timeout " + frames(c.frames)
                                      : " " + frames(c.frames));
     }},

    {"drag",
     {K::Drag},
     [](Parser& p, Command& c) {
       c.kind = K::Drag;
       c.sel = p.selector();
       LineReader& r = p.reader();
       const Word& arrow = r.next("missing '->'");
       // The arrow must stand apart as a bare word. In '#A->#B' the splitter sees one word, which
       // is read as a single name, and the line then fails for want of an arrow.
       if (arrow.quoted || arrow.text != "->")
         r.fail(arrow.text, "expected '->', found '" + arrow.text + "'");
       c.to = p.selector();
       c.frames = 20;
       if (r.peekIs("over")) {
         r.next("");
         c.frames = p.duration("duration");
         // duration() lets 0 through, and a very short time in seconds can round to it. With 0 the
         // loop in the run step would send no move at all.
         if (c.frames < 1) r.fail(r.lastWord(), "a drag lasts at least one frame");
       }
     },
     [](Runner& r, const Command& c) {
       Vec2 from = r.point(c, c.sel), to = r.point(c, c.to);
       int id = r.freeFinger();
       r.pointer(InputEvent::Kind::PointerDown, id, from);
       r.frame();
       // Counting from 1 makes the last step t = 1, the end point. With 4 frames, t is 0.25, 0.5,
       // 0.75 and 1, so a drag from x = 0 to x = 100 moves to 25, 50, 75 and 100. The press and
       // the release add a frame each, so 'over 20' takes 22.
       for (long i = 1; i <= c.frames; ++i) {
         float t = float(i) / float(c.frames);
         r.pointer(InputEvent::Kind::PointerMove, id, from + (to - from) * t);
         r.frame();
       }
       r.pointer(InputEvent::Kind::PointerUp, id, to);
       r.frame();
     },
     [](const Command& c) {
       return "drag " + c.sel.text + " -> " + c.to.text + " over " + frames(c.frames);
     }},

    // The primary pointer (finger 0, the mouse), step by step.
    {"pointer",
     {K::PointerDown, K::PointerMove, K::PointerUp},
     [](Parser& p, Command& c) {
       LineReader& r = p.reader();
       const Word& w = r.next("missing down, move or up");
       if (w.text == "down" && !w.quoted) {
         c.kind = K::PointerDown;
         c.sel = p.selector();
       } else if (w.text == "move" && !w.quoted) {
         c.kind = K::PointerMove;
         c.sel = p.selector();
       } else if (w.text == "up" && !w.quoted) {
         c.kind = K::PointerUp;
       } else {
         r.fail(w.text, "expected down, move or up after 'pointer', found '" + w.text + "'");
       }
     },
     [](Runner& r, const Command& c) {
       if (c.kind == K::PointerDown) {
         Object* hit = nullptr;
         Vec2 at = r.point(c, c.sel, &hit);
         // An earlier entry for finger 0 goes first, so two 'pointer down' lines in a row leave
         // one entry and not two.
         std::erase_if(r.fingers_, [](auto& f) { return f.id == 0; });
         r.fingers_.push_back({0, at, "pointer", hit});
         r.pointer(InputEvent::Kind::PointerDown, 0, at);
       } else if (c.kind == K::PointerMove) {
         Vec2 at = r.point(c, c.sel);
         // When finger 0 has no entry, the loop changes nothing and the move is still sent, as for
         // a mouse with no button held.
         for (auto& f : r.fingers_)
           if (f.id == 0) f.pos = at;
         r.pointer(InputEvent::Kind::PointerMove, 0, at);
       } else {
         std::erase_if(r.fingers_, [](auto& f) { return f.id == 0; });
         // Where the mouse is after what this frame has pushed already (a `together` move).
         Vec2 at = r.pendingMouse_ ? *r.pendingMouse_ : r.e_.input.mouse();
         r.pointer(InputEvent::Kind::PointerUp, 0, at);
       }
       r.frame();
     },
     [](const Command& c) {
       return c.kind == K::PointerUp
                  ? std::string("pointer up")
                  : (c.kind == K::PointerDown ? "pointer down " : "pointer move ") + c.sel.text;
     },
     true},

    // A finger of its own (1 and up; 0 is the mouse, the `pointer`).
    {"touch",
     {K::TouchDown, K::TouchMove, K::TouchUp},
     [](Parser& p, Command& c) {
       LineReader& r = p.reader();
       c.number = p.whole("a finger number", 1, kMaxFinger);
       const Word& w = r.next("missing down, move or up");
       if (w.quoted || (w.text != "down" && w.text != "move" && w.text != "up"))
         r.fail(w.text, "expected down, move or up after 'touch N', found '" + w.text + "'");
       c.kind = w.text == "down" ? K::TouchDown : w.text == "move" ? K::TouchMove : K::TouchUp;
       c.sel = p.selector();
     },
     [](Runner& r, const Command& c) {
       Vec2 at = r.point(c, c.sel);
       int id = int(c.number);
       // The old entry goes for all three steps; down and move then add a fresh one at the new
       // point, and up leaves none. That keeps at most one entry for a finger number.
       std::erase_if(r.fingers_, [&](auto& f) { return f.id == id; });
       if (c.kind != K::TouchUp) r.fingers_.push_back({id, at, "touch", nullptr});
       r.pointer(c.kind == K::TouchDown   ? InputEvent::Kind::PointerDown
                 : c.kind == K::TouchMove ? InputEvent::Kind::PointerMove
                                          : InputEvent::Kind::PointerUp,
                 id, at);
       r.frame();
     },
     [](const Command& c) {
       const char* how = c.kind == K::TouchDown   ? " down "
                         : c.kind == K::TouchMove ? " move "
                                                  : " up ";
       return "touch " + std::to_string(c.number) + how + c.sel.text;
     },
     true},

    {"key", {K::Key}, parseKey, runKey, writeKey, true},
    {"keydown", {K::KeyDown}, parseKey, runKey, writeKey, true},
    {"keyup", {K::KeyUp}, parseKey, runKey, writeKey, true},

    {"tilt",
     {K::Tilt},
     [](Parser& p, Command& c) {
       c.kind = K::Tilt;
       c.vec.x = float(p.number("a number", -100, 100));
       c.vec.y = float(p.number("a number", -100, 100));
       c.vec.z = float(p.number("a number", -100, 100));
     },
     [](Runner& r, const Command& c) {
       InputEvent ev;
       ev.kind = InputEvent::Kind::Tilt;
       ev.tilt = c.vec;
       inputEvent(r, ev);
     },
     [](const Command& c) {
       return "tilt " + shortestFloat(c.vec.x) + " " + shortestFloat(c.vec.y) + " " +
              shortestFloat(c.vec.z);
     },
     true},

    {"stick",
     {K::Stick},
     [](Parser& p, Command& c) {
       c.kind = K::Stick;
       c.vec.x = float(p.number("a number", -1, 1));
       c.vec.y = float(p.number("a number", -1, 1));
     },
     [](Runner& r, const Command& c) {
       InputEvent ev;
       ev.kind = InputEvent::Kind::Stick;
       ev.pos = c.vec.xy();
       inputEvent(r, ev);
     },
     [](const Command& c) {
       return "stick " + shortestFloat(c.vec.x) + " " + shortestFloat(c.vec.y);
     },
     true},

    {"focus",
     {K::Focus},
     [](Parser& p, Command& c) {
       LineReader& r = p.reader();
       const Word& w = r.next("missing lost or gained");
       if (w.quoted || (w.text != "lost" && w.text != "gained"))
         r.fail(w.text, "expected lost or gained after 'focus', found '" + w.text + "'");
       c.kind = K::Focus;
       c.on = w.text == "gained";
     },
     [](Runner& r, const Command& c) {
       InputEvent ev;
       ev.kind = InputEvent::Kind::Focus;
       ev.focused = c.on;
       inputEvent(r, ev);
     },
     [](const Command& c) { return std::string(c.on ? "focus gained" : "focus lost"); },
     true},

    // Device readings and stored keys change at once, with no frame: the next
    // frame sees them, as it would see a phone's changed setting.
    {"light",
     {K::Light},
     [](Parser& p, Command& c) {
       c.kind = K::Light;
       c.vec.x = float(p.number("a brightness level", 0, 255));
     },
     [](Runner& r, const Command& c) { r.e_.device.setBrightness(c.vec.x); },
     [](const Command& c) { return "light " + shortestFloat(c.vec.x); },
     true},

    {"date",
     {K::Date, K::ShiftYears},
     [](Parser& p, Command& c) { p.date(c); },
     [](Runner& r, const Command& c) {
       if (c.kind == K::Date) {
         // The date travels in the float vector as whole numbers. A float holds whole numbers up
         // to 16777216 exactly, so the casts back to int lose nothing.
         r.e_.device.setDate(int(c.vec.x), int(c.vec.y), int(c.vec.z));
         return;
       }
       // Parser::date admits -1000 to 1000 years. The clamp covers commands filled in some other
       // way, as 'number' is a long and is narrowed to an int here.
       r.e_.device.shiftYears(int(std::clamp<long>(c.number, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max())));
     },
     [](const Command& c) {
       // The reader needs an explicit sign, and std::to_string gives one to negative numbers
       // alone: 2 is written +2y, -1 is -1y and 0 is +0y.
       if (c.kind == K::ShiftYears)
         return "date " + std::string(c.number < 0 ? "" : "+") + std::to_string(c.number) + "y";
       return "date " + dateText(int(c.vec.x), int(c.vec.y), int(c.vec.z));
     },
     true},

    {"frametime",
     {K::FrameTime},
     [](Parser& p, Command& c) {
       c.kind = K::FrameTime;
       c.vec.x = float(p.number("seconds", 0, 1));
     },
     [](Runner& r, const Command& c) { r.frameTime_ = c.vec.x; },
     [](const Command& c) { return "frametime " + shortestFloat(c.vec.x); }},

    // The events of the block gather, then one frame runs.
    {"together",
     {K::Together},
     [](Parser&, Command& c) { c.kind = K::Together; },
     [](Runner& r, const Command& c) {
       // The flag covers the body alone. The rows inside call frame() after their own events, so
       // the flag must be up before the first of them, and down again before the call that ends
       // the block, or that frame would be held back too.
       r.batching_ = true;
       r.exec(c.body);
       r.batching_ = false;
       r.frame();
     },
     [](const Command&) { return std::string("together"); },
     false,
     true},

    {"pref",
     {K::Pref},
     [](Parser& p, Command& c) {
       c.kind = K::Pref;
       c.text = p.prefKey(p.name("key"));
       c.number = p.whole("a whole number", INT_MIN, INT_MAX);
     },
     [](Runner& r, const Command& c) { r.e_.prefs.setInt(c.text, int(c.number)); },
     [](const Command& c) {
       return "pref " + scriptWord(c.text) + " " + std::to_string(c.number);
     }},

    {"load",
     {K::LoadIndex, K::LoadName},
     [](Parser& p, Command& c) {
       LineReader& r = p.reader();
       const Word& w = r.next("missing scene index or name");
       long index = 0;
       // parseWhole fails in the same way for a name and for a number too big for a long. This
       // test tells them apart: 99999999999999999999 is reported as out of range and not taken for
       // a scene name. Other mixes of signs and digits, such as 1-2, stop here as well.
       bool digits = !w.quoted && !w.text.empty() &&
                     w.text.find_first_not_of("+-0123456789") == std::string::npos;
       if (digits && (!parseWhole(w.text, index) || index > INT_MAX))
         r.fail(w.text, "scene index '" + w.text + "' is out of range (0 to " +
                            std::to_string(INT_MAX) + ")");
       // A negative such as -1 got past the test above, which looks at the upper end, and is
       // refused here. Quotes force a name: load "3" means the scene called 3.
       if (!w.quoted && parseWhole(w.text, index)) {
         if (index < 0) r.fail(w.text, "bad scene index '" + w.text + "'");
         c.kind = K::LoadIndex;
         c.number = index;
       } else {
         c.kind = K::LoadName;
         c.text = w.text;
       }
     },
     [](Runner& r, const Command& c) { r.load(c); },
     [](const Command& c) {
       if (c.kind == K::LoadIndex) return "load " + std::to_string(c.number);
       // A name of digits alone would read back as an index.
       bool digits =
           !c.text.empty() && c.text.find_first_not_of("+-0123456789") == std::string::npos;
       // Uses the same set of characters as the reader, so a name such as 1-2, which would be
       // refused when bare, is quoted too.
       return "load " + (digits ? quoteText(c.text) : scriptWord(c.text));
     }},

    {"until",
     {K::Until},
     [](Parser& p, Command& c) {
       c.kind = K::Until;
       c.cond = p.condition();
       c.frames = p.timeout();
     },
     [](Runner& r, const Command& c) { r.until(c, "until"); },
     [](const Command& c) { return "until " + c.cond.text + " timeout " + frames(c.frames); }},

    {"expect",
     {K::Expect},
     [](Parser& p, Command& c) {
       c.kind = K::Expect;
       c.cond = p.condition();
     },
     [](Runner& r, const Command& c) {
       // The condition is tested once, at the moment the line runs, and no frame passes; 'until'
       // is the row that waits.
       if (!r.holds(c.cond)) r.fail(c, "expect failed: " + c.cond.text + r.seen(c.cond));
     },
     [](const Command& c) { return "expect " + c.cond.text; }},

    {"screenshot",
     {K::Screenshot},
     [](Parser& p, Command& c) {
       c.kind = K::Screenshot;
       c.text = p.name("name");
       if (std::string why; !screenshotNameOk(c.text, why))
         p.reader().fail(c.text, "bad screenshot name '" + c.text + "': " + why);
     },
     [](Runner& r, const Command& c) { r.screenshot(c); },
     [](const Command& c) { return "screenshot " + scriptWord(c.text); }},

    {"repeat",
     {K::Repeat},
     [](Parser& p, Command& c) {
       c.kind = K::Repeat;
       const Word* w = p.reader().peek();
       long n = 0;
       // A negative count is caught ahead of whole() so that it is called a bad count, not one out
       // of range. A missing word leaves 'w' null and is left for whole() to report.
       if (w && !w->quoted && parseWhole(w->text, n) && n < 0)
         p.reader().fail(w->text, "bad repeat count '" + w->text + "'");
       c.number = p.whole("a repeat count", 0, kMaxRepeatCount);
     },
     [](Runner& r, const Command& c) {
       for (long i = 0; i < c.number; ++i) r.exec(c.body);
     },
     [](const Command& c) { return "repeat " + std::to_string(c.number); },
     false,
     true},

    // `{VALUE}` inside the text is replaced by the value when it prints.
    {"log",
     {K::Log},
     [](Parser& p, Command& c) {
       LineReader& r = p.reader();
       c.kind = K::Log;
       const auto& ws = r.words();
       // A single quoted word is used with its escapes resolved. Otherwise the raw line is kept
       // from the next word on, blanks and quote marks included: log "a" b prints the quotes, log
       // "a b" does not.
       bool oneText = r.pos() + 1 == ws.size() && ws[r.pos()].quoted;
       std::string text = oneText ? ws[r.pos()].text : r.rest();
       // rest() moves to the end of the line by itself; here the one word has to be passed, or
       // finish() would refuse it.
       if (oneText) r.next("");
       c.log = p.logParts(text);
     },
     [](Runner& r, const Command& c) {
       std::string line;
       for (auto& part : c.log) {
         if (!part.value) {
           line += part.text;
           continue;
         }
         // A value that cannot be read does not stop the script: its name and the reason are
         // printed in angle brackets in its place.
         Reading v = r.read(*part.value);
         line += v.ok ? show(v.value, false) : "<" + part.value->text + ": " + v.why + ">";
       }
       r.out_ << "frame " << r.e_.time.frame << ": " << line << '\n';
     },
     [](const Command& c) {
       // Puts the braces back around the values and quotes the whole text, so that blanks at the
       // ends and marks such as '#' survive the way back through the parser.
       std::string text;
       for (auto& part : c.log) text += part.value ? "{" + part.value->text + "}" : part.text;
       return "log " + quoteText(text);
     }},
};

// Each kind's row, found once.
const std::array<const CommandRow*, size_t(K::Count)>& rowsByKind() {
  // The function-local static is built on the first call. A row with several kinds fills several
  // slots, as 'hold' does for Hold and HoldUntil. A kind that no row lists keeps a null slot,
  // which commandOf would dereference, so a new kind needs a row.
  static const auto table = [] {
    std::array<const CommandRow*, size_t(K::Count)> t{};
    for (const CommandRow& row : kRows)
      for (K k : row.kinds) t[size_t(k)] = &row;
    return t;
  }();
  return table;
}

}  // namespace

std::span<const CommandRow> commandTable() { return kRows; }

const CommandRow* findCommand(const std::string& name) {
  for (const CommandRow& row : kRows)
    if (name == row.name) return &row;
  return nullptr;
}

const CommandRow& commandOf(Command::Kind kind) { return *rowsByKind().at(size_t(kind)); }

std::string writeCommand(const Command& c) { return commandOf(c.kind).write(c); }

// Recurses into blocks with two more blanks each time. A repeat of 2 around a wait of 5 gives
// 'repeat 2', then 'wait 5' indented by two, then 'end' at the level of the opening line.
std::string writeCommands(const std::vector<Command>& commands, const std::string& indent) {
  std::string out;
  for (const Command& c : commands) {
    out += indent + writeCommand(c) + "\n";
    if (!commandOf(c.kind).block) continue;
    out += writeCommands(c.body, indent + "  ");
    out += indent + "end\n";
  }
  return out;
}

// Script::parse puts this list in the error for a command that may not go in 'together'; built
// from the flags, it follows the table by itself.
std::string oneFrameCommands() {
  std::string names;
  for (const CommandRow& row : kRows) {
    if (!row.oneFrame) continue;
    if (!names.empty()) names += ", ";
    names += row.name;
  }
  return names;
}

}  // namespace kf::ps

namespace kf {

std::string scriptCommandNames() {
  std::string names;
  for (const ps::CommandRow& row : ps::commandTable())
    names += (names.empty() ? "" : ", ") + std::string(row.name);
  return names;
}

}  // namespace kf
