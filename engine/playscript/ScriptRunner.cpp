// The runner: turns commands into input events and frames (each command as
// its row of the command table runs it, through the steps of ScriptRunner.h),
// and reads values back through the class registry.
#include "engine/playscript/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>

#include "engine/physics/Physics.h"
#include "engine/playscript/Commands.h"
#include "engine/playscript/PlayScript.h"
#include "engine/ui/Ui.h"

namespace kf {
namespace ps {
namespace {

// Whole values below 1e15 in size print with no decimals, so 4.0 shows as "4"; the others get six
// significant digits, which hides float noise: a field holding 0.1f reads back as
// 0.100000001490116 and shows as "0.1".
std::string formatNumber(double d) {
  char buf[64];
  if (std::fabs(d) < 1e15 && d == std::floor(d))
    std::snprintf(buf, sizeof buf, "%.0f", d == 0 ? 0.0 : d);  // no "-0"
  else
    std::snprintf(buf, sizeof buf, "%.6g", d);
  return buf;
}

// Lets flags and objects take part in number comparisons: true is 1, and an object counts as 1
// while it is alive, else 0. Texts and empty values return false and leave `out` untouched.
bool asNumber(const Value& v, double& out) {
  if (auto d = std::get_if<double>(&v)) return out = *d, true;
  if (auto b = std::get_if<bool>(&v)) return out = *b ? 1 : 0, true;
  if (auto o = std::get_if<Object*>(&v)) return out = alive(*o) ? 1 : 0, true;
  return false;
}

// Game values are floats: equal means equal to a float's precision, so that
// a field holding 0.1f equals the literal 0.1.
bool nearlyEqual(double a, double b) {
  // The tolerance is relative above 1 and absolute below it. 0.1f differs from 0.1 by about
  // 1.5e-9, well inside 1e-6; between values near 2000 the allowed gap is 0.002.
  return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// The kinds are tried in order: two objects, then anything that reads as numbers, then two texts.
// An object against a number therefore falls through to the number rules, as alive (1) or not (0).
bool compare(const Value& a, const std::string& op, const Value& b) {
  auto oa = std::get_if<Object*>(&a), ob = std::get_if<Object*>(&b);
  if (oa && ob) {
    // A destroyed object counts as null, so a field still holding one equals a field holding none.
    bool same = (alive(*oa) ? *oa : nullptr) == (alive(*ob) ? *ob : nullptr);
    // Objects have no order: `<`, `<=`, `>` and `>=` come out false here.
    return op == "!=" ? !same : (op == "==" || op == "~=") && same;
  }
  double x = 0, y = 0;
  if (asNumber(a, x) && asNumber(b, y)) {
    bool eq = nearlyEqual(x, y);
    if (op == "==") return eq;
    if (op == "!=") return !eq;
    // 1 and 1.05 must pass as 0.05 apart, but in binary their difference comes out slightly above
    // 0.05; the 1e-9 absorbs that rounding.
    if (op == "~=") return std::fabs(x - y) <= 0.05 + 1e-9;
    // The strict comparisons exclude nearly equal values, so rounding noise cannot make `<` and
    // `==` hold together.
    if (op == "<") return x < y && !eq;
    if (op == "<=") return x < y || eq;
    if (op == ">") return x > y && !eq;
    return x > y || eq;
  }
  auto sa = std::get_if<std::string>(&a), sb = std::get_if<std::string>(&b);
  if (sa && sb) {
    if (op == "==" || op == "~=") return *sa == *sb;
    if (op == "!=") return *sa != *sb;
    // Texts are ordered character by character, not by the number they may spell: "10" is less
    // than "9".
    if (op == "<") return *sa < *sb;
    if (op == "<=") return *sa <= *sb;
    if (op == ">") return *sa > *sb;
    return *sa >= *sb;
  }
  return op == "!=";  // a text and a number are never equal
}

const ClassInfo* classNamed(const std::string& cls) { return Registry::get().find(cls); }

// True for the class itself or a subclass of it. A component without class info, or a class the
// registry gave no entry for, simply does not match.
bool carries(const Component* c, const ClassInfo* want) {
  return c->info && want && (c->info == want || c->info->isA(want));
}

}  // namespace

// The result goes into messages and logs: a destroyed or null object shows as "none", and a value
// of no known kind as "nothing".
std::string show(const Value& v, bool quoted) {
  if (auto d = std::get_if<double>(&v)) return formatNumber(*d);
  if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (auto s = std::get_if<std::string>(&v)) return quoted ? quoteText(*s) : *s;
  if (auto o = std::get_if<Object*>(&v)) return alive(*o) ? (*o)->path() : "none";
  return "nothing";
}

// ---- selectors and values ----

Object* Reader::resolve(const Selector& s, std::string& why) {
  using K = Selector::Kind;
  // Each case either returns an object or fills `why` before returning null; callers build their
  // failure message from that text.
  switch (s.kind) {
    case K::Name:
      if (Object* o = e_.find(s.member)) return o;
      why = "no active object " + s.member;
      return nullptr;
    case K::Type:
      if (Component* c = e_.findComponent(s.cls)) return c->object;
      why = "no live " + s.cls;
      return nullptr;
    case K::TypeField: {
      Component* c = e_.findComponent(s.cls);
      if (!c) {
        why = "no live " + s.cls;
        return nullptr;
      }
      // The lookup starts from the live component's own class info, and a missing field or one
      // without a getter ends up as "holds no object" instead of a call through null.
      const FieldInfo* f = c->info ? c->info->field(s.member) : nullptr;
      Value v = f && f->get ? f->get(c) : Value{};
      Object* o = std::holds_alternative<Object*>(v) ? std::get<Object*>(v) : nullptr;
      // The field may still point at an object that has been destroyed, so the pointer must pass
      // `alive` before it is handed out.
      if (alive(o)) return o;
      why = s.cls + "." + s.member + " holds no object";
      return nullptr;
    }
    case K::Bound:
      if (Object* o = bound(s.cls, s.member)) return o;
      why = "no active control or collider is bound to " + s.cls + "." + s.member;
      return nullptr;
    default:
      why = s.text + " is a point, not an object";
      return nullptr;
  }
}

static bool bindsTo(const std::vector<Binding>& list, const std::string& cls,
                    const std::string& op) {
  return std::any_of(list.begin(), list.end(), [&](auto& b) { return b.matches(cls, op); });
}

// Walks the objects in the engine's order and returns the first match. Each component gets one
// test: a Button by its click bindings, a PointerEvents by its five lists, and any other by its
// class having the operation, which also needs an enabled collider on the same object. Disabled
// components and inactive objects are passed over.
Object* Reader::bound(const std::string& cls, const std::string& op) {
  const ClassInfo* want = classNamed(cls);
  for (Object* o : e_.allObjects()) {
    if (!o->activeInHierarchy()) continue;
    const Collider* col = o->get<Collider>();
    bool colliderOn = col && col->enabled;
    for (auto& c : o->components()) {
      if (!c->enabled) continue;
      if (auto* b = dynamic_cast<const Button*>(c.get())) {
        if (bindsTo(b->onClick, cls, op)) return o;
      } else if (auto* p = dynamic_cast<const PointerEvents*>(c.get())) {
        for (auto* list : {&p->onDown, &p->onUp, &p->onEnter, &p->onExit, &p->onClick})
          if (bindsTo(*list, cls, op)) return o;
      } else if (colliderOn && carries(c.get(), want) && hasOperation(c->info, op)) {
        return o;
      }
    }
  }
  return nullptr;
}

// `ok` starts out true, so a case only has to set the value; a failing case returns at once with
// the reason.
Reading Reader::read(const Operand& o) {
  using K = Operand::Kind;
  Reading r;
  Value v;
  switch (o.kind) {
    case K::Literal:
      r.value = o.literal;
      break;
    case K::ClassField: {
      // Neither pointer is checked, so the operand must already name a registered class and a
      // field of it.
      const FieldInfo* f = classNamed(o.cls)->field(o.member);
      // A static field needs no live component, so it stays readable when no object carries the
      // class.
      if (f->isStatic) {
        r.value = f->get(nullptr);
        break;
      }
      Component* c = e_.findComponent(o.cls);
      if (!c) return {false, {}, "no live " + o.cls};
      // The live class may be a subclass with its own reading of the field.
      const FieldInfo* live = c->info ? c->info->field(o.member) : nullptr;
      r.value = (live && live->get ? live : f)->get(c);
      break;
    }
    case K::Property: {
      std::string why;
      Object* obj = resolve(o.sel, why);
      // `active` and `focused` come before the null check on purpose: an object that cannot be
      // found reads as 0, so a script can wait for something to disappear. The position and
      // velocity properties below fail instead.
      if (o.member == "active") {
        r.value = double(obj && obj->activeInHierarchy() ? 1 : 0);
        break;
      }
      if (o.member == "focused") {
        r.value = double(obj && e_.ui().focused() == obj ? 1 : 0);
        break;
      }
      if (!obj) return {false, {}, why};
      if (o.member == "x" || o.member == "y") {
        Vec3 p = obj->position();
        r.value = double(o.member == "x" ? p.x : p.y);
      } else {
        const Rigidbody* rb = obj->get<Rigidbody>();
        // An object without a Rigidbody is at rest: both speeds read 0.
        Vec2 vel = rb ? rb->velocity() : Vec2{};
        r.value = double(o.member == "vx" ? vel.x : vel.y);
      }
      break;
    }
    case K::Pref:
      // The game knows each key's default; the engine does not.
      if (e_.extraValue && e_.extraValue("pref." + o.member, v))
        r.value = v;
      else
        r.value = double(e_.prefs.getInt(o.member, 0));
      break;
    case K::Extra:
      if (!e_.extraValue || !e_.extraValue(o.member, v))
        return {false, {}, "unknown value (no class or game value of that name)"};
      r.value = v;
      break;
    case K::Scene:
      r.value = double(e_.sceneIndex());
      break;
    case K::Asked:
      r.value = double(e_.askedScene());
      break;
    case K::TimeScale:
      r.value = double(e_.time.timeScale);
      break;
    case K::Frame:
      r.value = double(e_.time.frame);
      break;
    case K::Time:
      r.value = double(e_.time.time);
      break;
    case K::Url:
      r.value = e_.device.lastUrl();
      break;
    case K::SoundPaused:
      r.value = double(e_.audio.paused());
      break;
    case K::Cursor: {
      // A hidden cursor has no readable position, so a comparison on it is false whichever
      // operator it uses.
      if (!e_.ui().cursorShown()) return {false, {}, "the cursor is hidden"};
      // As `screen X Y` writes a point: 0 to 1 from the top left.
      Vec2 p = e_.ui().cursorPos(), s = e_.screenSize();
      // The cursor's y counts up from the bottom while scripts count down from the top, hence the
      // flip: pixel (250, 100) on a 1000 by 500 screen reads as x 0.25, y 0.8. An empty screen
      // reads 0 rather than dividing by zero.
      r.value =
          o.member == "x" ? double(s.x > 0 ? p.x / s.x : 0) : double(s.y > 0 ? 1 - p.y / s.y : 0);
      break;
    }
  }
  return r;
}

// ---- the run ----

int Runner::run() {
  // A script with no commands passes without running a frame.
  if (!script_.commands) return kScriptPassed;
  try {
    // Uses the same exit as a quit in the middle of the run: `Stopped` unwinds any nested blocks
    // and the run counts as passed, even with commands left over.
    if (e_.quitRequested()) throw Stopped{};
    exec(*script_.commands);
  } catch (const Stopped&) {
  } catch (const Failed& f) {
    err_ << f.message << '\n';
    return kScriptFailed;
  } catch (const std::exception& ex) {
    // A fault in the game is a failed run too, placed at the command that met it.
    err_ << script_.file << ":" << (current_ ? current_->line : 0)
         << ": the run stopped on an error: " << ex.what() << '\n';
    return kScriptFailed;
  }
  out_.flush();
  return kScriptPassed;
}

void Runner::frame() {
  // Returning before the resets matters: inside a `together` block the pending mouse position and
  // the command count must carry over until the block's real frame.
  if (batching_) return;
  pendingMouse_.reset();
  commandsThisFrame_ = 0;
  e_.frame(frameTime_);
  // Both stops are tested after the frame has run, so the host's callback still sees the last
  // frame before a quit ends the run.
  if (opts_.afterFrame && !opts_.afterFrame()) throw Stopped{};
  if (e_.quitRequested()) throw Stopped{};
}

void Runner::frames(long n) {
  for (long i = 0; i < n; ++i) frame();
}

void Runner::fail(const Command& c, const std::string& what) {
  // The prefix is file and line, as in "lift.txt:12: ...". The exception leaves every nested block
  // and is caught in `run`.
  throw Failed{script_.file + ":" + std::to_string(c.line) + ": " + what};
}

Camera& Runner::camera(const Command& c) {
  Camera* cam = e_.mainCamera();
  if (!cam) fail(c, c.word + ": there is no main camera");
  return *cam;
}

Vec2 Runner::point(const Command& c, const Selector& s, Object** hit) {
  // Cleared first, so a `screen` or `world` selector leaves the caller with null: a bare point
  // hits no object.
  if (hit) *hit = nullptr;
  if (s.kind == Selector::Kind::Screen) {
    Vec2 size = e_.screenSize();
    // Scripts give y from the top and the engine takes it from the bottom. On an 800 by 600
    // screen, `screen 0.25 0.1` becomes pixel (200, 540).
    return {float(s.screenX * size.x), float((1 - s.screenY) * size.y)};
  }
  if (s.kind == Selector::Kind::World) return camera(c).worldToScreen(s.point);
  std::string why;
  Object* o = resolve(s, why);
  if (!o) fail(c, c.word + " " + s.text + ": " + why);
  if (hit) *hit = o;
  // The order decides where the pointer lands: an interface element is already in screen pixels
  // and needs no camera, a collider is aimed at its centre, which may lie away from the object's
  // origin, and the bare position is the last resort.
  if (RectTransform* r = o->rect()) return r->centerScreen();
  if (const Collider* col = o->get<Collider>()) return camera(c).worldToScreen(col->worldCenter());
  return camera(c).worldToScreen(o->position().xy());
}

// Gives the lowest id not in use: with 0 and 2 held, the next finger is 1. The first finger down
// thus gets id 0, the one `pointer` treats as the mouse.
int Runner::freeFinger() const {
  for (int id = 0;; ++id)
    if (std::none_of(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.id == id; }))
      return id;
}

// Only queues the event; the game sees it when the caller runs a frame.
void Runner::pointer(InputEvent::Kind kind, int id, Vec2 pos) {
  if (id == 0) pendingMouse_ = pos;
  InputEvent ev;
  ev.kind = kind;
  ev.id = id;
  ev.pos = pos;
  e_.input.push(ev);
}

void Runner::press(const Command& c) {
  Object* hit = nullptr;
  Vec2 p = point(c, c.sel, &hit);
  int id = freeFinger();
  // The position and the object are kept as they are now, because `release` lifts the finger at
  // this stored position even if the object has moved since.
  fingers_.push_back({id, p, c.sel.text, hit});
  pointer(InputEvent::Kind::PointerDown, id, p);
  frame();
}

void Runner::release(const Command& c) {
  // Two fingers pressed with the same wording are released oldest first, since new ones are added
  // at the back.
  auto it = std::find_if(fingers_.begin(), fingers_.end(),
                         [&](auto& f) { return f.selector == c.sel.text; });
  // Covers a press and a release that name one object in different ways, such as `#Door` and then
  // `@Type`. Fingers pressed on a bare point hold a null object and cannot match here.
  if (it == fingers_.end() && c.sel.isObject()) {
    std::string why;
    if (Object* o = resolve(c.sel, why))
      it = std::find_if(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.object == o; });
  }
  if (it == fingers_.end()) fail(c, c.word + " " + c.sel.text + ": no finger is pressed there");
  // Copied before the erase, which invalidates the iterator; the event still needs the id and
  // position.
  Finger f = *it;
  fingers_.erase(it);
  pointer(InputEvent::Kind::PointerUp, f.id, f.pos);
  frame();
}

// Needs at least one pressed finger, as `back` on an empty list is undefined. The newest press is
// lifted first.
void Runner::releaseLast() {
  Finger f = fingers_.back();
  fingers_.pop_back();
  pointer(InputEvent::Kind::PointerUp, f.id, f.pos);
  frame();
}

// The condition is a list of alternatives, each a list of comparisons that must all hold, so `and`
// binds tighter than `or`. With no alternatives at all the result is false.
bool Runner::holds(const Condition& c) {
  for (auto& all : c.anyOf) {
    bool ok = true;
    for (auto& cmp : all) {
      Reading a = read(cmp.lhs), b = read(cmp.rhs);
      // A failed reading is tested before the comparison, so even `!=` is false when one side
      // cannot be read.
      if (!a.ok || !b.ok || !compare(a.value, cmp.op, b.value)) {
        ok = false;
        break;
      }
    }
    if (ok) return true;
  }
  return false;
}

// Reads the values afresh and includes operands that `holds` skipped after an early miss, so the
// message shows the whole picture.
std::string Runner::seen(const Condition& c) {
  std::vector<std::string> names, parts;
  for (auto& all : c.anyOf)
    for (auto& cmp : all)
      for (const Operand* o : {&cmp.lhs, &cmp.rhs}) {
        if (o->kind == Operand::Kind::Literal) continue;
        // A value used twice is listed once: `Lift.floor > 3 and Lift.floor < 9` gives only "
        // (Lift.floor is 4)".
        if (std::find(names.begin(), names.end(), o->text) != names.end()) continue;
        names.push_back(o->text);
        Reading r = read(*o);
        parts.push_back(r.ok ? o->text + " is " + show(r.value) : o->text + ": " + r.why);
      }
  if (parts.empty()) return {};
  std::string s = " (";
  for (size_t i = 0; i < parts.size(); ++i) s += (i ? ", " : "") + parts[i];
  return s + ")";
}

void Runner::until(const Command& c, const std::string& what) {
  // The condition is tested before the first frame, so one that already holds costs no time. With
  // a limit of 3 it is tested up to four times, with three frames between, and fails after the
  // last test.
  for (long n = 0; !holds(c.cond); ++n) {
    if (n >= c.frames)
      fail(c, what + " timed out after " + std::to_string(c.frames) + " frames: " + c.cond.text +
                  seen(c.cond));
    frame();
  }
}

void Runner::exec(const std::vector<Command>& cmds) {
  for (auto& c : cmds) exec(c);
}

void Runner::exec(const Command& c) {
  // Set before the command runs, so that `run` can name a line when an exception without one comes
  // out of the game.
  current_ = &c;
  // Repeats with no frame inside would spin in one frame for ever (each
  // count is bounded, their product is not).
  if (++commandsThisFrame_ > kMaxCommandsPerFrame)
    fail(c, "more than " + std::to_string(kMaxCommandsPerFrame) + " commands in frame " +
                std::to_string(e_.time.frame) + " (a repeat with no wait inside?)");
  // The row's function may call back into `exec` for the commands of a block, which is why the
  // count above is kept in the runner and not in a local.
  commandOf(c.kind).run(*this, c);
}

void Runner::load(const Command& c) {
  bool byIndex = c.kind == Command::Kind::LoadIndex;
  if (!byIndex && !e_.build.named.count(c.text))
    fail(c, "load " + c.text + ": there is no scene of that name");
  if (byIndex)
    e_.loadScene(int(c.number));
  else
    e_.loadScene(c.text);
  // The index is compared here and once more after the frame; a match at either moment counts as
  // loaded.
  bool loaded = !byIndex || e_.sceneIndex() == c.number;
  // Taken after this command's own request, so a different count after the frame can only come
  // from requests made during it.
  const long requests = e_.sceneRequests();
  frame();
  // The game asked for a scene of its own in that frame: the last request
  // wins, as in the game (Engine::loadScene). Said, not a failure.
  if (e_.sceneRequests() != requests) {
    err_ << script_.file << ":" << c.line << ": load "
         << (byIndex ? std::to_string(c.number) : c.text)
         << " gave way to the game's own request in the same frame (scene is " << e_.sceneIndex()
         << ")\n";
    return;
  }
  // A scene that does not exist leaves the current one running; the script
  // would go on testing the wrong scene.
  if (byIndex && !loaded && e_.sceneIndex() != c.number)
    fail(c, "load " + std::to_string(c.number) + ": the scene did not load (scene is " +
                std::to_string(e_.sceneIndex()) + ")");
}

void Runner::screenshot(const Command& c) {
  std::string name = c.text;
  // "door" and "door.png" both give "door.png". The length test comes first because `size() - 4`
  // would wrap around on a shorter name.
  if (name.size() < 4 || name.substr(name.size() - 4) != ".png") name += ".png";
  // The parser refuses such a name already; a script built otherwise still
  // never writes outside the folder.
  if (std::string why; !screenshotNameOk(c.text, why)) fail(c, "screenshot " + c.text + ": " + why);
  // Comes after the name check, so a bad name fails the script even when no pictures are being
  // saved.
  if (opts_.screenshotDir.empty()) {
    // Screenshots are optional (the test runner asks for them only on
    // request), so this is a note, not a failure.
    err_ << script_.file << ":" << c.line << ": screenshot " << name
         << " not saved: no --screenshot-dir\n";
    return;
  }
  std::error_code ec;
  // The error code keeps this call from throwing on a file system error; a folder that could not
  // be made shows up when the save below fails.
  std::filesystem::create_directories(opts_.screenshotDir, ec);
  std::string path = (std::filesystem::path(opts_.screenshotDir) / name).string();
  if (!e_.platform().screenshot(e_.drawList(), path))
    fail(c, "screenshot " + name + ": could not save " + path);
}

}  // namespace ps

// The first rule broken fills `why`; a good name leaves it untouched. Characters are compared as
// unsigned, or the bytes of UTF-8 letters could come out negative and be taken for control
// characters.
bool screenshotNameOk(const std::string& name, std::string& why) {
  constexpr size_t kLongest = 200;  // with ".png", within a file name's 255 bytes
  if (name.empty())
    why = "empty";
  else if (name.size() > kLongest)
    why = "longer than " + std::to_string(kLongest) + " bytes";
  else if (name.find_first_of("/\\") != std::string::npos)
    why = "a plain file name is needed (no '/' or '\\'): screenshots stay in their folder";
  else if (name[0] == '.')
    why = "it may not start with '.'";
  else if (std::any_of(name.begin(), name.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; }))
    why = "it holds a control character";
  else
    return true;
  return false;
}

// Reads through a temporary Reader, with the same rules as a script's conditions. On failure `out`
// keeps its old value and only `why` is set.
bool ScriptValue::read(Engine& e, Value& out, std::string& why) const {
  ps::Reading r = ps::Reader(e).read(*operand_);
  if (!r.ok) {
    why = r.why;
    return false;
  }
  out = r.value;
  return true;
}

int runScript(Engine& engine, const Script& script, const ScriptOptions& opts) {
  // The Runner keeps references to the script and options, so both must outlive the call; fingers
  // and counters start fresh for each run.
  return ps::Runner(engine, script, opts).run();
}

int runScriptFile(Engine& engine, const std::string& file, const ScriptOptions& opts) {
  Script script;
  try {
    // Only the parsing sits inside the `try`: a script that cannot be read gets its own result
    // code before any frame runs, while failures during the run are reported by `run` itself.
    script = Script::parseFile(file);
  } catch (const ScriptError& e) {
    (opts.err ? *opts.err : std::cerr) << e.what() << '\n';
    return kScriptUnparsable;
  }
  return runScript(engine, script, opts);
}

}  // namespace kf
