/*
 * Turns SDL events from keyboard, mouse, touch and game pads into the engine's InputEvents,
 * appended to a list the caller passes in. Controls::handle sends each event down one branch:
 * pointers go out directly, while keys, pad buttons and stick directions pass through KeyMerger,
 * which reports a named key only when its first source presses or its last one lets go. Positions
 * are converted to drawable pixels with y pointing up. The left stick yields both key presses and
 * a vector event; the right stick is polled through rightStick. Controls remembers what is held,
 * so that releaseAll or an unplugged pad can end it with matching up events.
 */
#include "engine/platform/sdl/Controls.h"

#include <algorithm>
#include <cmath>

namespace kf {
namespace {

// Sources of engine keys, so that each physical key or button counts once.
int padButtonSource(SDL_JoystickID pad, int button) { return 1000 + int(pad) * 64 + button; }
// `side` is 0 or 1 here, unlike the -1 or 1 that stickKey takes. Each pad gets four numbers: pad 1
// pushed down on y (axis 1, side 1) is 1000000 + 4 + 2 + 1 = 1000007. Keyboard sources are bare
// scancodes, below 1000, so the three ranges stay apart.
int padStickSource(SDL_JoystickID pad, int axis, int side) {
  return 1000000 + int(pad) * 4 + axis * 2 + side;
}

// The stick must go well past the middle to press and come well back to let
// go, so a resting thumb does not chatter the key.
constexpr float kStickPress = 0.5f;
constexpr float kStickRelease = 0.3f;
// Below this the stick is at rest for the cursor.
constexpr float kStickDead = 0.15f;

// The keys a stick axis presses, less and more: x left and right, y (down positive in SDL) up and
// down for focus and the cursor only.
const char* stickKey(int axis, int side) {
  if (axis == 0) return side > 0 ? "right" : "left";
  return side > 0 ? "nav-down" : "nav-up";
}

InputEvent pointerEvent(InputEvent::Kind kind, int id, Vec2 pos) {
  InputEvent e;
  e.kind = kind;
  e.id = id;
  e.pos = pos;
  return e;
}

}  // namespace

// SDL counts window units from the top left, and the drawable may be larger on high-density
// screens. With an 800x600 window and a 1600x1200 drawable, (100, 50) becomes (200, 1100). A
// window size of zero falls back to scale 1 rather than dividing by zero.
Vec2 windowToScreen(Vec2 p, Vec2 windowSize, Vec2 drawableSize) {
  float sx = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1;
  float sy = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1;
  return {p.x * sx, drawableSize.y - p.y * sy};
}

// SDL gives touches as fractions of the window, y down: (0.25, 0.25) on a 1600x1200 drawable
// becomes (400, 900).
Vec2 touchToScreen(Vec2 n, Vec2 drawableSize) {
  return {n.x * drawableSize.x, (1 - n.y) * drawableSize.y};
}

// Scancodes name places on the keyboard, not letters, so the WASD cluster keeps its shape on other
// layouts. Null means the key has no use in the engine; Shift matters to Tab alone.
const char* gameKeyForScancode(SDL_Scancode sc, bool shift) {
  switch (sc) {
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_A:
      return "left";
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_D:
      return "right";
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_W:
      return "up";
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_S:
      return "down";
    case SDL_SCANCODE_SPACE:
      return "space";
    case SDL_SCANCODE_TAB:
      return shift ? "backtab" : "tab";
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
      return "enter";
    case SDL_SCANCODE_C:
      return "cursor";
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return "escape";
    case SDL_SCANCODE_P:
      return "pause";
    default:
      return nullptr;
  }
}

const char* gameKeyForButton(SDL_GameControllerButton b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "right";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "down";
    case SDL_CONTROLLER_BUTTON_A:
      return "accept";
    case SDL_CONTROLLER_BUTTON_X:
      return "enter";
    case SDL_CONTROLLER_BUTTON_Y:
      return "cursor";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "backtab";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "tab";
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return "escape";
    case SDL_CONTROLLER_BUTTON_START:
      return "pause";
    default:
      return nullptr;
  }
}

// With A and the left arrow both down, "left" has two sources: the second press and the first
// release change nothing, and KeyUp goes out when the set empties. Releasing a source that is not
// held is harmless, which the unplugging code relies on.
void KeyMerger::set(int source, const std::string& key, bool down, std::vector<InputEvent>& out) {
  auto& sources = held_[key];
  bool wasHeld = !sources.empty();
  if (down)
    sources.insert(source);
  else
    sources.erase(source);
  bool isHeld = !sources.empty();
  if (wasHeld == isHeld) return;
  InputEvent e;
  e.kind = isHeld ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  e.key = key;
  out.push_back(e);
}

void KeyMerger::releaseAll(std::vector<InputEvent>& out) {
  for (auto& [key, sources] : held_) {
    if (sources.empty()) continue;
    // The emptied entry stays in the map, so a physical release arriving later finds no source and
    // sends no second KeyUp.
    sources.clear();
    InputEvent e;
    e.kind = InputEvent::Kind::KeyUp;
    e.key = key;
    out.push_back(e);
  }
}

Controls::~Controls() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// Ids start at 1 because the mouse is pointer 0. If fingers 1, 2 and 3 are down and 2 lifts, the
// next finger gets 2. Without `create`, an unknown finger gives -1.
int Controls::touchId(SDL_FingerID f, bool create) {
  auto it = fingers_.find(f);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The smallest free id, so ids stay small however many fingers came and went.
  int id = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& kv) { return kv.second == id; }))
    ++id;
  fingers_[f] = id;
  return id;
}

// `dir` is the direction now held: -1, 0 or 1. Going 0.6, 0.4, 0.29, 0.4 presses, holds, lets go
// and stays released, since a new press needs 0.5.
void Controls::stickAxis(int pad, int axis, float x, std::vector<InputEvent>& out) {
  int& dir = stick_[{pad, axis}];
  int next = dir;
  if (dir == 0) {
    if (x <= -kStickPress) next = -1;
    if (x >= kStickPress) next = 1;
  } else if (std::abs(x) < kStickRelease || (dir < 0) != (x < 0)) {
    // A jump across the middle between two events is settled at once: from right, -0.8 switches to
    // left, while -0.4 only lets go.
    next = x <= -kStickPress ? -1 : x >= kStickPress ? 1 : 0;
  }
  if (next == dir) return;
  // The old direction is released before the new one is pressed, so the two opposite keys do not
  // overlap for this stick.
  if (dir != 0) keys_.set(padStickSource(pad, axis, dir > 0), stickKey(axis, dir), false, out);
  if (next != 0) keys_.set(padStickSource(pad, axis, next > 0), stickKey(axis, next), true, out);
  dir = next;
}

void Controls::stickVector(std::vector<InputEvent>& out) {
  // The stick pushed furthest of any pad, past its dead zone.
  Vec2 best;
  for (auto& [id, v] : sticks_)
    if (v.length() > best.length()) best = v;
  // Snapping to zero makes a jittering stick at rest send one zero vector, not a stream: (0.1,
  // 0.1) has length 0.14 and counts as rest.
  if (best.length() < kStickDead) best = {};
  if (best == stickSent_) return;
  stickSent_ = best;
  InputEvent e;
  e.kind = InputEvent::Kind::Stick;
  e.pos = best;
  out.push_back(e);
}

// Returns true when the event belongs to the controls, even if it adds nothing to `out`, as with a
// key repeat; false leaves it unhandled.
bool Controls::handle(const SDL_Event& e, Vec2 windowSize, Vec2 drawableSize,
                      std::vector<InputEvent>& out) {
  using K = InputEvent::Kind;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // SDL also makes mouse events out of touches; taking them would report a finger twice, as
      // pointer 0 and under its own id.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      mousePos_ = windowToScreen({float(e.motion.x), float(e.motion.y)}, windowSize, drawableSize);
      out.push_back(pointerEvent(K::PointerMove, 0, mousePos_));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // A repeated down, or an up after releaseAll has already lifted the button, sends nothing.
      if (down == mouseDown_) return true;
      mouseDown_ = down;
      mousePos_ = windowToScreen({float(e.button.x), float(e.button.y)}, windowSize, drawableSize);
      out.push_back(pointerEvent(down ? K::PointerDown : K::PointerUp, 0, mousePos_));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int id = touchId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return true;  // a finger that went down before we saw it
      Vec2 pos = touchToScreen({e.tfinger.x, e.tfinger.y}, drawableSize);
      // Kept so that releaseAll can lift the finger where it was last seen.
      fingerPos_[id] = pos;
      K kind = e.type == SDL_FINGERDOWN ? K::PointerDown
               : e.type == SDL_FINGERUP ? K::PointerUp
                                        : K::PointerMove;
      out.push_back(pointerEvent(kind, id, pos));
      if (e.type == SDL_FINGERUP) {
        fingers_.erase(e.tfinger.fingerId);
        fingerPos_.erase(id);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int sc = e.key.keysym.scancode;
      const char* key = gameKeyForScancode(e.key.keysym.scancode, e.key.keysym.mod & KMOD_SHIFT);
      if (!key) return false;
      if (e.key.repeat) return true;
      if (e.type == SDL_KEYDOWN) {
        // emplace keeps the first name: Tab pressed with Shift stores "backtab", and that is what
        // its release lets go, whatever Shift does by then.
        auto [it, fresh] = keyOf_.emplace(sc, key);
        if (fresh) keys_.set(sc, key, true, out);
      } else if (auto it = keyOf_.find(sc); it != keyOf_.end()) {
        // Let go of what it pressed: Shift may have changed meanwhile (Tab and Shift+Tab).
        keys_.set(sc, it->second, false, out);
        keyOf_.erase(it);
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is a device index when a pad is added but an instance id in the other pad events,
      // hence the map is keyed by the instance id.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      // A pad unplugged with a button held or its stick pushed must not leave a key down, even
      // one that never opened here; the other pads and the keyboard keep what they hold.
      const SDL_JoystickID id = e.cdevice.which;
      for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (const char* key = gameKeyForButton(SDL_GameControllerButton(b)))
          keys_.set(padButtonSource(id, b), key, false, out);
      stickAxis(id, 0, 0, out);
      stickAxis(id, 1, 0, out);
      stick_.erase({id, 0});
      stick_.erase({id, 1});
      sticks_.erase(id);
      // Runs after the pad's vector is erased, so the cursor falls back to another pad's stick or
      // to zero.
      stickVector(out);
      if (auto it = pads_.find(id); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* key = gameKeyForButton(SDL_GameControllerButton(e.cbutton.button));
      if (!key) return false;
      keys_.set(padButtonSource(e.cbutton.which, e.cbutton.button), key,
                e.type == SDL_CONTROLLERBUTTONDOWN, out);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
        return false;
      const int axis = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1;
      // SDL's axis runs from -32768 to 32767, so the lowest value would come out just under -1.
      const float v = std::max(-1.0f, e.caxis.value / 32767.0f);
      // stickAxis takes y as SDL gives it, down positive, to match stickKey; the vector stored
      // below has y up.
      stickAxis(e.caxis.which, axis, v, out);
      Vec2& s = sticks_[e.caxis.which];
      (axis == 0 ? s.x : s.y) = axis == 0 ? v : -v;  // SDL's y points down
      stickVector(out);
      return true;
    }
    default:
      return false;
  }
}

// Ends everything held, with the pads left open. The key and stick records must be cleared along
// with the merger: a stale direction in stick_ would keep a stick that is still pushed from
// pressing again. A keyboard key still held stays up until pressed anew, as repeats are ignored.
void Controls::releaseAll(std::vector<InputEvent>& out) {
  keys_.releaseAll(out);
  keyOf_.clear();
  stick_.clear();
  sticks_.clear();
  stickVector(out);
  if (mouseDown_) {
    mouseDown_ = false;
    out.push_back(pointerEvent(InputEvent::Kind::PointerUp, 0, mousePos_));
  }
  for (auto& [id, pos] : fingerPos_)
    out.push_back(pointerEvent(InputEvent::Kind::PointerUp, id, pos));
  fingers_.clear();
  fingerPos_.clear();
}

// Reads the pads' current state rather than events and returns the stick pushed furthest, y up.
// The result is not rescaled, so it jumps from zero to a length of 0.2 at the edge of the dead
// zone.
Vec2 Controls::rightStick() const {
  Vec2 best;
  for (auto& [id, pad] : pads_) {
    Vec2 s{SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX) / 32767.0f,
           -SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY) / 32767.0f};
    if (s.length() > best.length()) best = s;
  }
  // A dead zone: pads rarely rest exactly at the centre.
  return best.length() < 0.2f ? Vec2{} : best;
}

}  // namespace kf
