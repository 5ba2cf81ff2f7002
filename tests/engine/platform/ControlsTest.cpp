/*
 * Feeds hand-made SDL events to Controls and checks what comes out, first as bare engine keys and
 * then by its effect on a running scene. In the scene tests the resulting InputEvents are pushed
 * into engine.input, and engine.frame then carries them to small Behaviour probes that count what
 * reached them. Controls remembers what is held from one event to the next, so each test keeps a
 * single instance and the order of its events is part of the test. The gamepad tests send their
 * events through SDL's own queue first.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl/Controls.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"

namespace kf {
namespace {

// One pointer position in window points, with the size of the window in points and of its drawable
// in pixels, and the screen position it must become.
struct PointerCase {
  const char* what;
  Vec2 window, windowSize, drawable, expect;
};

// Window positions count down from the top and screen positions up from the bottom, in drawable
// pixels. For the high-DPI case, (100, 100) doubles to (200, 200), and y becomes 1440 - 200 =
// 1240.
TEST(Controls, PointerLandsOnTheSamePixelAtAnyWindowAndDrawableSize) {
  const PointerCase cases[] = {
      {"plain window", {100, 100}, {1280, 720}, {1280, 720}, {100, 620}},
      {"high-DPI, twice the pixels", {100, 100}, {1280, 720}, {2560, 1440}, {200, 1240}},
      {"resized smaller", {320, 180}, {640, 360}, {640, 360}, {320, 180}},
      {"resized on high-DPI", {640, 0}, {640, 360}, {1280, 720}, {1280, 720}},
      {"fullscreen 4K from 1080 points", {1920, 1080}, {1920, 1080}, {3840, 2160}, {3840, 0}},
  };
  for (auto& c : cases) {
    Vec2 p = windowToScreen(c.window, c.windowSize, c.drawable);
    EXPECT_FLOAT_EQ(p.x, c.expect.x) << c.what;
    EXPECT_FLOAT_EQ(p.y, c.expect.y) << c.what;
  }
  // A touch comes as fractions of the screen, again from the top: x is 0.25 * 2560 = 640 and y is
  // (1 - 0.25) * 1440 = 1080.
  Vec2 t = touchToScreen({0.25f, 0.25f}, {2560, 1440});
  EXPECT_FLOAT_EQ(t.x, 640);
  EXPECT_FLOAT_EQ(t.y, 1080);
}

// Builds a keyboard event with just the scancode filled in. The rest stays zero, so there are no
// modifiers unless the caller sets them.
SDL_Event key(SDL_Scancode sc, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.type = e.type;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.scancode = sc;
  return e;
}

// Writes events as text in the order they came, "+left" for a press and "-left" for a release,
// joined by spaces. Another kind of event shows as "?", so it fails a comparison instead of
// slipping by; no events give an empty string.
std::string describe(const std::vector<InputEvent>& evs) {
  std::string s;
  for (auto& e : evs) {
    if (!s.empty()) s += " ";
    s += (e.kind == InputEvent::Kind::KeyDown ? "+"
          : e.kind == InputEvent::Kind::KeyUp ? "-"
                                              : "?");
    s += e.key;
  }
  return s;
}

// Several scancodes can hold one engine key. It goes down with the first of them and up with the
// last, and what happens in between gives no event.
TEST(Controls, KeysPressTheEngineKeysOncePerKeyHoweverManySourcesHoldThem) {
  Controls c;
  struct Step {
    SDL_Event ev;
    const char* expect;
  };
  // Steps run against the same Controls, so each expectation depends on what the earlier rows left
  // held.
  const Step steps[] = {
      {key(SDL_SCANCODE_LEFT, true), "+left"},
      {key(SDL_SCANCODE_RIGHT, true), "+right"},  // both arrows held together
      {key(SDL_SCANCODE_LEFT, true, true), ""},   // auto-repeat is no new press
      {key(SDL_SCANCODE_A, true), ""},            // A also holds "left"
      {key(SDL_SCANCODE_LEFT, false), ""},        // ...so it stays down
      {key(SDL_SCANCODE_A, false), "-left"},
      {key(SDL_SCANCODE_SPACE, true), "+space"},
      {key(SDL_SCANCODE_W, true), "+up"},
      {key(SDL_SCANCODE_ESCAPE, true), "+escape"},
      {key(SDL_SCANCODE_P, true), "+pause"},
  };
  for (auto& s : steps) {
    // A fresh list each step, so only this event's output is compared.
    std::vector<InputEvent> out;
    c.handle(s.ev, {1280, 720}, {1280, 720}, out);
    EXPECT_EQ(describe(out), s.expect) << "after scancode " << s.ev.key.keysym.scancode;
  }
  // Focus lost: whatever is still held lets go, so no key sticks.
  std::vector<InputEvent> out;
  c.releaseAll(out);
  // Left was already released in the steps, so five keys remain. They are expected in alphabetical
  // order, not in the order they were pressed.
  EXPECT_EQ(describe(out), "-escape -pause -right -space -up");
}

// The pad's two arrows and its jump button, as the game's pad would hold them.
class PadProbe : public Behaviour {
 public:
  bool left = false, right = false;
  // A count and not a flag, so two quick presses can be told from one long one.
  int jumps = 0;
  void leftDown() { left = true; }
  void leftUp() { left = false; }
  void rightDown() { right = true; }
  void rightUp() { right = false; }
  void jump() { ++jumps; }
};

// These names are what the scene's "call" entries refer to, as in "PadProbe.leftDown"; a name
// changed here must change in the scene text as well.
KF_REGISTER(PadProbe) {
  c.op("leftDown", &PadProbe::leftDown);
  c.op("leftUp", &PadProbe::leftUp);
  c.op("rightDown", &PadProbe::rightDown);
  c.op("rightUp", &PadProbe::rightUp);
  c.op("jump", &PadProbe::jump);
}

// Each control joins PointerEvents with KeyControl, so a key acts on it as a finger would and
// fires the same onDown and onUp. Jump has no onUp, as only its presses are counted.
const char* kPadScene = R"({"objects": [
  {"name": "Probe", "components": [{"type": "PadProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Left", "position": [-300, -400], "components": [
      {"type": "RectTransform", "size": [200, 200]}, {"type": "UiImage"},
      {"type": "PointerEvents",
       "onDown": [{"target": "Probe", "call": "PadProbe.leftDown"}],
       "onUp": [{"target": "Probe", "call": "PadProbe.leftUp"}]},
      {"type": "KeyControl", "keys": ["left"]}]},
    {"name": "Right", "position": [0, -400], "components": [
      {"type": "RectTransform", "size": [200, 200]}, {"type": "UiImage"},
      {"type": "PointerEvents",
       "onDown": [{"target": "Probe", "call": "PadProbe.rightDown"}],
       "onUp": [{"target": "Probe", "call": "PadProbe.rightUp"}]},
      {"type": "KeyControl", "keys": ["right"]}]},
    {"name": "Jump", "position": [600, -400], "components": [
      {"type": "RectTransform", "size": [200, 200]}, {"type": "UiImage"},
      {"type": "PointerEvents", "onDown": [{"target": "Probe", "call": "PadProbe.jump"}]},
      {"type": "KeyControl", "keys": ["up", "space"], "eachKeyAFinger": true}]}
  ]}
]})";

TEST(Controls, BothArrowsHoldTheirControlsAtOnceAndJumpTakesTwoQuickPresses) {
  Engine engine;
  ASSERT_TRUE(engine.loadSceneFromJson(kPadScene, "pad"));
  Controls controls;
  // One call is one engine frame. Events listed together arrive within the same frame, and an
  // empty list runs a frame with no new input.
  auto feed = [&](std::initializer_list<SDL_Event> evs) {
    for (auto& ev : evs) {
      std::vector<InputEvent> out;
      controls.handle(ev, {1280, 720}, {1280, 720}, out);
      for (auto& e : out) engine.input.push(e);
    }
    engine.frame(1.0f / 60);
  };
  auto* probe = engine.findComponent<PadProbe>();
  ASSERT_NE(probe, nullptr);

  feed({key(SDL_SCANCODE_LEFT, true)});
  feed({key(SDL_SCANCODE_RIGHT, true)});
  EXPECT_TRUE(probe->left);
  EXPECT_TRUE(probe->right);
  feed({});
  EXPECT_TRUE(probe->left && probe->right) << "held keys must stay held across frames";
  feed({key(SDL_SCANCODE_LEFT, false)});
  EXPECT_FALSE(probe->left);
  EXPECT_TRUE(probe->right);

  // Two presses of Jump on consecutive frames, while Right is still held.
  feed({key(SDL_SCANCODE_SPACE, true)});
  // Each press and each release gets a frame of its own, so the second press starts with the key
  // up.
  feed({key(SDL_SCANCODE_SPACE, false)});
  feed({key(SDL_SCANCODE_SPACE, true)});
  feed({key(SDL_SCANCODE_SPACE, false)});
  EXPECT_EQ(probe->jumps, 2);
  EXPECT_TRUE(probe->right);

  // Up and Space are two fingers on Jump: pressed together, or one while the other is held, each
  // presses it; W and Up are the same finger.
  feed({key(SDL_SCANCODE_UP, true), key(SDL_SCANCODE_SPACE, true)});
  // Two fingers landing in the same frame count as two presses: 2 + 2 = 4.
  EXPECT_EQ(probe->jumps, 4);
  feed({key(SDL_SCANCODE_W, true)});
  // W gives the engine key "up", which the Up arrow already holds, so no new press comes out and
  // the count stays at 4.
  EXPECT_EQ(probe->jumps, 4);
  feed({key(SDL_SCANCODE_SPACE, false)});
  feed({key(SDL_SCANCODE_SPACE, true)});
  EXPECT_EQ(probe->jumps, 5) << "Space again while Up is held";
  // Up and W must both be lifted before the engine key "up" is released; with either still down,
  // the next press of Up would add nothing.
  feed({key(SDL_SCANCODE_UP, false), key(SDL_SCANCODE_W, false), key(SDL_SCANCODE_SPACE, false)});
  feed({key(SDL_SCANCODE_UP, true)});
  EXPECT_EQ(probe->jumps, 6) << "every finger lifted, Up presses anew";
}

// Without eachKeyAFinger a control's keys are one finger: the first down presses it, the others
// do nothing meanwhile, and its own lift lets it go.
TEST(Controls, AControlsKeysAreOneFingerUnlessEachIsAsked) {
  // Works on a copy of the shared scene, with "down" added to the keys of the Left control. If the
  // searched text is no longer in the scene, find gives npos and replace throws, so the test
  // cannot go on with an unchanged scene.
  std::string scene = kPadScene;
  const std::string left = R"("keys": ["left"])";
  scene.replace(scene.find(left), left.size(), R"("keys": ["left", "down"])");
  Engine engine;
  ASSERT_TRUE(engine.loadSceneFromJson(scene, "pad"));
  Controls controls;
  auto feed = [&](std::initializer_list<SDL_Event> evs) {
    for (auto& ev : evs) {
      std::vector<InputEvent> out;
      controls.handle(ev, {1280, 720}, {1280, 720}, out);
      for (auto& e : out) engine.input.push(e);
    }
    engine.frame(1.0f / 60);
  };
  auto* probe = engine.findComponent<PadProbe>();
  ASSERT_NE(probe, nullptr);
  feed({key(SDL_SCANCODE_LEFT, true)});
  feed({key(SDL_SCANCODE_DOWN, true)});
  feed({key(SDL_SCANCODE_DOWN, false)});
  EXPECT_TRUE(probe->left) << "the other key's lift does not let go";
  feed({key(SDL_SCANCODE_LEFT, false)});
  EXPECT_FALSE(probe->left);
  // Down comes first and so becomes the finger that holds the control; Left joins it without
  // effect.
  feed({key(SDL_SCANCODE_DOWN, true), key(SDL_SCANCODE_LEFT, true)});
  EXPECT_TRUE(probe->left);
  feed({key(SDL_SCANCODE_DOWN, false)});
  // Left is still held here, yet it does not take over the press from Down.
  EXPECT_FALSE(probe->left) << "the key that pressed it let go";
  feed({key(SDL_SCANCODE_LEFT, false)});
}

// ---- a gamepad alone, through SDL's own event queue ----

class PadPlayer : public Behaviour {
 public:
  // The arguments of the clicks in order, so a test sees which button was pressed as well as how
  // often.
  std::vector<int> clicks;
  // walks counts calls from the on-screen arrow, and the other three count pointer events that
  // reach the object itself.
  int walks = 0, down = 0, drags = 0, up = 0;
  void clk(int which) { clicks.push_back(which); }
  void walk() { ++walks; }
  // The class sits on two objects: Player is the target of the buttons' calls, while Prop has a
  // collider and receives the pointer directly. Each keeps its own counts.
  void onPointerDown(const PointerHit&) override { ++down; }
  void onPointerDrag(const PointerHit&) override { ++drags; }
  void onPointerUp(const PointerHit&) override { ++up; }
};

KF_REGISTER(PadPlayer) {
  c.op("clk", &PadPlayer::clk);
  c.op("walk", &PadPlayer::walk);
}

// Two buttons side by side, a prop in the world at the screen's centre and, with `pad`, an
// on-screen pad's right arrow.
std::string padPlayerScene(bool pad) {
  // The button's number travels as "arg" into clk: One sends 1 and Two sends 2.
  auto button = [](const char* name, int x, int arg) {
    return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 300], "components": [{"type": "RectTransform", "size": [200, 100]},
            {"type": "UiImage"}, {"type": "Button", "onClick":
            [{"target": "Player", "call": "PadPlayer.clk", "arg": )" +
           std::to_string(arg) + "}]}]}";
  };
  // The text opens with a comma because it follows button Two in the children list; without the
  // pad it is empty and the JSON stays valid.
  std::string right = pad ? R"(, {"name": "Right", "position": [0, -400], "components": [
      {"type": "RectTransform", "size": [200, 200]}, {"type": "UiImage"},
      {"type": "PointerEvents", "onDown": [{"target": "Player", "call": "PadPlayer.walk"}]},
      {"type": "KeyControl", "keys": ["right"]}]})"
                          : "";
  return R"({"objects": [
    {"name": "Player", "components": [{"type": "PadPlayer"}]},
    {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Prop", "components": [{"type": "BoxCollider", "size": [1, 1]}, {"type": "PadPlayer"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      )" +
         button("One", -200, 1) + ", " + button("Two", 200, 2) + right + "]}]}";
}

// The pad's instance id goes into the event, so presses from different pads can be told apart.
SDL_Event padButton(SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.type = e.type;
  e.cbutton.which = pad;
  e.cbutton.button = Uint8(b);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// Values run from -32768 to 32767, with 0 at rest; on the vertical axis, negative is up.
SDL_Event padAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.type = e.type;
  e.caxis.which = pad;
  e.caxis.axis = Uint8(axis);
  e.caxis.value = value;
  return e;
}

// SDL gives this number two meanings: a device index when a pad is added, and an instance id when
// one is removed.
SDL_Event padDevice(bool added, Sint32 which) {
  SDL_Event e{};
  e.type = added ? SDL_CONTROLLERDEVICEADDED : SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.type = e.type;
  e.cdevice.which = which;
  return e;
}

// Events go through SDL's queue (SDL_PushEvent, then SDL_PollEvent), as a real pad's do, and on
// into the controls and the engine, one frame at a time.
class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // The queue is shared by the whole process, so leftovers are dropped before a test can take
    // them for its own input.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine.platform().setScreenSize({1920, 1080});
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
  // Ends with an empty frame, so the scene has run once before the first input. The two pointers
  // are to components of the engine's scene and are not freed here.
  void load(bool pad) {
    ASSERT_TRUE(engine.loadSceneFromJson(padPlayerScene(pad), "pad player"));
    player = engine.find("Player")->get<PadPlayer>();
    prop = engine.find("Prop")->get<PadPlayer>();
    frame({});
  }
  // Pushes the whole list, drains the queue into the controls, then runs one engine frame, so
  // events given together are seen together. SDL_PushEvent returns 1 only when the event was
  // queued; 0 means it was filtered out.
  void frame(std::initializer_list<SDL_Event> evs) {
    for (SDL_Event ev : evs) ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      std::vector<InputEvent> out;
      controls.handle(ev, {1920, 1080}, {1920, 1080}, out);
      for (auto& e : out) engine.input.push(e);
    }
    engine.frame(1.0f / 60);
  }
  // Takes two frames, one with the button down and one with it up, so a test can press the same
  // button again straight after.
  void press(SDL_GameControllerButton b, SDL_JoystickID pad = 7) {
    frame({padButton(pad, b, true)});
    frame({padButton(pad, b, false)});
  }
  // An empty string means that nothing has focus.
  std::string focus() {
    Object* f = engine.ui().focused();
    return f ? f->name : "";
  }

  Engine engine;
  Controls controls;
  PadPlayer* player = nullptr;
  PadPlayer* prop = nullptr;
};

// The first D-pad press only makes focus appear, on One; it takes a second press to move it to
// Two.
TEST_F(GamepadTest, TheDpadMovesFocusAPressesAndTheCursorIsAFinger) {
  load(false);
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // shows focus
  EXPECT_EQ(focus(), "One");
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(focus(), "Two");
  press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  EXPECT_EQ(focus(), "One");
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(player->clicks, (std::vector<int>{1}));
  // The stick as keys: pushed right past the middle and back.
  frame({padAxis(7, SDL_CONTROLLER_AXIS_LEFTX, 30000)});
  // Back to the middle, which releases the key the stick was holding. The push as a whole moves
  // focus one place, from One to Two.
  frame({padAxis(7, SDL_CONTROLLER_AXIS_LEFTX, 0)});
  EXPECT_EQ(focus(), "Two");
  press(SDL_CONTROLLER_BUTTON_X);
  EXPECT_EQ(player->clicks, (std::vector<int>{1, 2}));

  // Y shows the cursor at the centre, over the prop; A held is the finger, the stick drags it.
  press(SDL_CONTROLLER_BUTTON_Y);
  ASSERT_TRUE(engine.ui().cursorShown());
  EXPECT_EQ(focus(), "") << "the cursor hides focus";
  frame({padButton(7, SDL_CONTROLLER_BUTTON_A, true)});
  // The finger is checked after one more frame, which gives the press time to reach the prop.
  frame({});
  EXPECT_EQ(prop->down, 1);
  const float x0 = engine.ui().cursorPos().x;
  frame({padAxis(7, SDL_CONTROLLER_AXIS_LEFTX, 16000)});  // half way: a quarter of full speed
  // With the frame that brought the stick event, this makes ten frames of movement.
  for (int i = 0; i < 9; ++i) frame({});
  frame({padAxis(7, SDL_CONTROLLER_AXIS_LEFTX, 0)});
  // Ten frames of 1/60 s at a quarter of 1080 pixels a second come to 45 pixels, give or take 10.
  EXPECT_NEAR(engine.ui().cursorPos().x - x0, 10 * 0.25f * 1080 / 60, 10);
  EXPECT_GT(prop->drags, 5);
  frame({padButton(7, SDL_CONTROLLER_BUTTON_A, false)});
  frame({});
  EXPECT_EQ(prop->up, 1);
  EXPECT_EQ(player->clicks.size(), 2u) << "the stick's key presses went to the cursor, not focus";
}

TEST_F(GamepadTest, APadPluggedInOrOutChangesNothingElse) {
  load(true);
  // The keyboard walks right; pad 7 holds the cursor's finger down on the prop.
  frame({key(SDL_SCANCODE_RIGHT, true)});
  // The key reaches the on-screen arrow through its KeyControl, so one key press is one walk.
  EXPECT_EQ(player->walks, 1);
  press(SDL_CONTROLLER_BUTTON_Y);
  frame({padButton(7, SDL_CONTROLLER_BUTTON_A, true)});
  frame({});
  ASSERT_EQ(prop->down, 1);
  // Another pad comes and goes (one SDL cannot open here, one never seen): nothing moves.
  frame({padDevice(true, 0)});
  // Pad 12 has sent no event before this, so its removal has nothing to let go of and must leave
  // pad 7's hold alone.
  frame({padDevice(false, 12)});
  for (int i = 0; i < 3; ++i) frame({});
  EXPECT_TRUE(engine.input.keyHeld("right"));
  // "accept" is the engine key that the pad's A button holds; it stands for the finger kept on the
  // prop.
  EXPECT_TRUE(engine.input.keyHeld("accept"));
  EXPECT_TRUE(engine.ui().cursorShown());
  EXPECT_EQ(prop->up, 0);
  EXPECT_EQ(player->walks, 1);
  // The pad holding the finger goes: it lets go; the keyboard's key stays down.
  frame({padDevice(false, 7)});
  frame({});
  // Removing pad 7 releases only what that pad held: "accept" goes up and the prop gets its
  // pointer up, while "right" belongs to the keyboard and stays.
  EXPECT_FALSE(engine.input.keyHeld("accept"));
  EXPECT_EQ(prop->up, 1);
  EXPECT_TRUE(engine.input.keyHeld("right"));
  EXPECT_TRUE(engine.ui().cursorShown());
  // A pad unplugged with its stick pushed leaves no key and no stick behind.
  frame({padAxis(9, SDL_CONTROLLER_AXIS_LEFTY, -30000)});
  // Pad 9 was never announced as added; its axis event alone is enough to hold a key.
  EXPECT_TRUE(engine.input.keyHeld("nav-up"));
  frame({padDevice(false, 9)});
  EXPECT_FALSE(engine.input.keyHeld("nav-up"));
  // The stick's position is kept apart from the key it presses, so both must return to rest.
  EXPECT_EQ(engine.input.stick(), Vec2{});
  frame({key(SDL_SCANCODE_RIGHT, false)});
  EXPECT_FALSE(engine.input.keyHeld("right"));
}

TEST(Controls, TabWithShiftGoesBackAndLetsGoOfWhatItPressed) {
  Controls c;
  SDL_Event tab = key(SDL_SCANCODE_TAB, true);
  // Shift is read from the modifiers inside the Tab event itself; no Shift key event is sent.
  tab.key.keysym.mod = KMOD_LSHIFT;
  std::vector<InputEvent> out;
  c.handle(tab, {1280, 720}, {1280, 720}, out);
  SDL_Event up = key(SDL_SCANCODE_TAB, false);  // Shift let go first
  // This event carries no Shift, yet "backtab" must be what is released. Choosing the key anew
  // from the modifiers would release "tab" and leave "backtab" held.
  c.handle(up, {1280, 720}, {1280, 720}, out);
  c.handle(key(SDL_SCANCODE_TAB, true), {1280, 720}, {1280, 720}, out);
  // The list gathers all three calls, so it also shows that a later Tab without Shift is a plain
  // "tab" again.
  EXPECT_EQ(describe(out), "+backtab -backtab +tab");
}

}  // namespace
}  // namespace kf
