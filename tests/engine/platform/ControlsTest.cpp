#include <gtest/gtest.h>

#include "engine/platform/sdl/Controls.h"
#include "engine/runtime/Engine.h"

namespace kf {
namespace {

struct PointerCase {
  const char* what;
  Vec2 window, windowSize, drawable, expect;
};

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
  Vec2 t = touchToScreen({0.25f, 0.25f}, {2560, 1440});
  EXPECT_FLOAT_EQ(t.x, 640);
  EXPECT_FLOAT_EQ(t.y, 1080);
}

SDL_Event key(SDL_Scancode sc, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.type = e.type;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.scancode = sc;
  return e;
}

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

TEST(Controls, KeysPressTheEngineKeysOncePerKeyHoweverManySourcesHoldThem) {
  Controls c;
  struct Step {
    SDL_Event ev;
    const char* expect;
  };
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
    std::vector<InputEvent> out;
    c.handle(s.ev, {1280, 720}, {1280, 720}, out);
    EXPECT_EQ(describe(out), s.expect) << "after scancode " << s.ev.key.keysym.scancode;
  }
  // Focus lost: whatever is still held lets go, so no key sticks.
  std::vector<InputEvent> out;
  c.releaseAll(out);
  EXPECT_EQ(describe(out), "-escape -pause -right -space -up");
}

// The pad's two arrows and its jump button, as the game's pad would hold them.
class PadProbe : public Behaviour {
 public:
  bool left = false, right = false;
  int jumps = 0;
  void leftDown() { left = true; }
  void leftUp() { left = false; }
  void rightDown() { right = true; }
  void rightUp() { right = false; }
  void jump() { ++jumps; }
};

KF_REGISTER(PadProbe) {
  c.op("leftDown", &PadProbe::leftDown);
  c.op("leftUp", &PadProbe::leftUp);
  c.op("rightDown", &PadProbe::rightDown);
  c.op("rightUp", &PadProbe::rightUp);
  c.op("jump", &PadProbe::jump);
}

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
      {"type": "KeyControl", "keys": ["up", "space"]}]}
  ]}
]})";

TEST(Controls, BothArrowsHoldTheirControlsAtOnceAndJumpTakesTwoQuickPresses) {
  Engine engine;
  ASSERT_TRUE(engine.loadSceneFromJson(kPadScene, "pad"));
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
  feed({key(SDL_SCANCODE_SPACE, false)});
  feed({key(SDL_SCANCODE_SPACE, true)});
  feed({key(SDL_SCANCODE_SPACE, false)});
  EXPECT_EQ(probe->jumps, 2);
  EXPECT_TRUE(probe->right);
}

}  // namespace
}  // namespace kf
