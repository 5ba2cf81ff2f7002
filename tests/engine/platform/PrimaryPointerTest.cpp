// The primary pointer on a touchscreen, through the desktop window's own event
// loop: SDL's events pushed into a window on the dummy video driver, polled
// and framed as the program does. The first finger down is the primary
// pointer until it lifts, a second never moves it, SDL's mouse events made up
// from touches count for nothing, and the mouse is the pointer as it always was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/runtime/Engine.h"

namespace kf {
namespace {

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1;
  return e;
}
SDL_Event down(SDL_FingerID id, float x, float y) { return finger(SDL_FINGERDOWN, id, x, y); }
SDL_Event move(SDL_FingerID id, float x, float y) { return finger(SDL_FINGERMOTION, id, x, y); }
SDL_Event up(SDL_FingerID id, float x, float y) { return finger(SDL_FINGERUP, id, x, y); }

// Window points; `which` SDL_TOUCH_MOUSEID for those SDL makes up from a touch.
SDL_Event mouseButton(bool pressed, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.type = e.type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.type = e.type;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// One frame's events and the primary pointer the game reads after it, in
// screen pixels of the 1280 x 720 window (origin bottom left).
struct Step {
  const char* what;
  std::vector<SDL_Event> events;
  bool pressed, held, released;
  Vec2 pointer;
  int fingers;  // touches down now, the mouse's included
};

class PrimaryPointer : public ::testing::Test {
 protected:
  void SetUp() override {
    // A window no one can reach: only the events pushed here arrive.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlOptions o;
    o.width = 1280;
    o.height = 720;
    try {
      platform = std::make_unique<SdlPlatform>(o);
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
    engine = std::make_unique<Engine>(platform.get());
    ASSERT_EQ(platform->screenSize().x, 1280);
    ASSERT_EQ(platform->screenSize().y, 720);
    frame({});  // whatever the window said on opening
  }
  void frame(const std::vector<SDL_Event>& evs) {
    for (SDL_Event ev : evs) ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    platform->pollEvents(*engine);
    engine->frame(1.0f / 60);
  }
  void play(const std::vector<Step>& steps) {
    for (auto& s : steps) {
      frame(s.events);
      const Input& in = engine->input;
      EXPECT_EQ(in.pointerPressed(), s.pressed) << s.what;
      EXPECT_EQ(in.pointerHeld(), s.held) << s.what;
      EXPECT_EQ(in.pointerReleased(), s.released) << s.what;
      EXPECT_FLOAT_EQ(in.pointer().x, s.pointer.x) << s.what;
      EXPECT_FLOAT_EQ(in.pointer().y, s.pointer.y) << s.what;
      EXPECT_EQ(in.touchCount(), s.fingers) << s.what;
    }
  }
  std::unique_ptr<SdlPlatform> platform;
  std::unique_ptr<Engine> engine;
};

TEST_F(PrimaryPointer, TheFirstFingerDownLeadsItUntilItLifts) {
  play({
      {"first finger down", {down(7, 0.25f, 0.5f)}, true, true, false, {320, 360}, 1},
      {"it slides", {move(7, 0.5f, 0.5f)}, false, true, false, {640, 360}, 1},
      {"a second finger down", {down(9, 0.75f, 0.25f)}, false, true, false, {640, 360}, 2},
      {"the second slides", {move(9, 0.9f, 0.25f)}, false, true, false, {640, 360}, 2},
      {"both slide at once",
       {move(9, 0.8f, 0.8f), move(7, 0.5f, 0.75f), move(9, 0.7f, 0.7f)},
       false,
       true,
       false,
       {640, 180},
       2},
      {"the first lifts", {up(7, 0.5f, 0.75f)}, false, false, true, {640, 180}, 1},
      {"the one left behind does not take over",
       {move(9, 0.1f, 0.1f)},
       false,
       false,
       false,
       {640, 180},
       1},
      {"a new finger does", {down(11, 0.125f, 0.25f)}, true, true, false, {160, 540}, 2},
      {"the old one lifts", {up(9, 0.1f, 0.1f)}, false, true, false, {160, 540}, 1},
      {"the new one lifts", {up(11, 0.25f, 0.25f)}, false, false, true, {320, 540}, 0},
      {"a tap within a frame",
       {down(7, 0.5f, 0.5f), up(7, 0.5f, 0.5f)},
       true,
       false,
       true,
       {640, 360},
       0},
  });
}

// SDL may also report a touch as the mouse (SDL_TOUCH_MOUSEID); the finger
// alone presses, so nothing is pressed or lifted twice.
TEST_F(PrimaryPointer, MouseEventsMadeUpFromATouchAreNotCountedAgain) {
  play({
      {"finger down with its made-up mouse press",
       {mouseMove(320, 360, SDL_TOUCH_MOUSEID), down(3, 0.25f, 0.5f),
        mouseButton(true, 320, 360, SDL_TOUCH_MOUSEID)},
       true,
       true,
       false,
       {320, 360},
       1},
      {"it slides, the made-up mouse along",
       {move(3, 0.5f, 0.5f), mouseMove(640, 360, SDL_TOUCH_MOUSEID)},
       false,
       true,
       false,
       {640, 360},
       1},
      {"the made-up mouse lifts first",
       {mouseButton(false, 640, 360, SDL_TOUCH_MOUSEID)},
       false,
       true,
       false,
       {640, 360},
       1},
      {"the finger lifts", {up(3, 0.5f, 0.5f)}, false, false, true, {640, 360}, 0},
      {"a stray made-up motion",
       {mouseMove(100, 100, SDL_TOUCH_MOUSEID)},
       false,
       false,
       false,
       {640, 360},
       0},
  });
}

TEST_F(PrimaryPointer, TheMouseIsThePointerAsBeforeAndKeepsItFromFingers) {
  play({
      {"hovering", {mouseMove(100, 620)}, false, false, false, {100, 100}, 0},
      {"button down", {mouseButton(true, 100, 620)}, true, true, false, {100, 100}, 1},
      {"dragging", {mouseMove(300, 420)}, false, true, false, {300, 300}, 1},
      {"a finger while the button is held",
       {down(5, 0.75f, 0.5f), move(5, 0.8f, 0.5f)},
       false,
       true,
       false,
       {300, 300},
       2},
      {"the finger lifts", {up(5, 0.8f, 0.5f)}, false, true, false, {300, 300}, 1},
      {"button up", {mouseButton(false, 320, 400)}, false, false, true, {320, 320}, 0},
      {"hovering on", {mouseMove(640, 360)}, false, false, false, {640, 360}, 0},
  });
}

}  // namespace
}  // namespace kf
