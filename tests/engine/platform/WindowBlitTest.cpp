// With no GPU the window is drawn by the banded blitter into its own
// surface. SDL's dummy video driver has only a software renderer, so a
// window opened on it takes that path: what it shows must be the picture a
// screenshot takes, overlays aside, and follow the window when it is resized.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/runtime/Engine.h"

namespace kf {
namespace {

const std::string kContent = std::string(KF_FIXTURE_DIR) + "/platform";

Uint32 rgbAt(SDL_Surface* s, int x, int y) {
  Uint32 v = 0;
  std::memcpy(&v, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
  Uint8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return Uint32(r) << 16 | Uint32(g) << 8 | b;
}

// Pixels whose colour differs by more than a little between two pictures.
long differing(SDL_Surface* a, SDL_Surface* b) {
  long off = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      Uint32 p = rgbAt(a, x, y), q = rgbAt(b, x, y);
      int d = 0;
      for (int k = 0; k < 24; k += 8) d += std::abs(int((p >> k) & 255) - int((q >> k) & 255));
      off += d > 24;
    }
  return off;
}

// Sets an environment variable for the life of the object.
struct ScopedEnv {
  std::string name, saved;
  bool had;
  ScopedEnv(const char* n, const char* value) : name(n) {
    const char* old = std::getenv(n);
    had = old != nullptr;
    if (had) saved = old;
    setenv(n, value, 1);
  }
  ~ScopedEnv() {
    if (had)
      setenv(name.c_str(), saved.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

TEST(WindowBlit, AWindowWithoutAGpuShowsTheScreenshotsPicture) {
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  SdlOptions o;
  o.width = 320;
  o.height = 180;
  o.contentDir = kContent;
  SdlPlatform platform(o);
  ASSERT_TRUE(platform.blitsWindow()) << "the dummy driver's renderer is software";
  Engine engine(&platform);
  const std::string json = R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5, "background": "#102030"}]},
    {"name": "Pic", "rotation": 20, "components": [{"type": "SpriteRenderer", "sprite": "art/halves.svg",
      "size": [4, 2], "color": [1, 1, 1, 0.8]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Box", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [480, 270]},
        {"type": "UiImage", "color": [0, 1, 0, 1]}]}]}]})";
  ASSERT_TRUE(engine.loadSceneFromJson(json, "window"));
  platform.attach(engine);

  for (Vec2 size : {Vec2{320, 180}, Vec2{400, 300}}) {
    SCOPED_TRACE(size.x);
    SDL_SetWindowSize(platform.window(), int(size.x), int(size.y));
    platform.pumpWindow();
    ASSERT_EQ(platform.screenSize(), size);
    DrawList list = engine.drawList();
    platform.present(list);
    SDL_Surface* win = SDL_GetWindowSurface(platform.window());
    ASSERT_NE(win, nullptr);
    ASSERT_EQ(win->w, int(size.x));
    SDL_Surface* shot = platform.renderOffscreen(list);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->w, win->w);
    EXPECT_EQ(differing(win, shot), 0);
    // Red and blue halves of the turned picture, the background, the green box in the corner.
    int cx = win->w / 2, cy = win->h / 2, unit = win->h / 10;
    EXPECT_GT(rgbAt(win, cx - unit, cy) >> 16, 150u);
    EXPECT_GT(rgbAt(win, cx + unit, cy) & 255, 150u);
    EXPECT_EQ(rgbAt(win, win->w - 2, 1), 0x102030u);
    EXPECT_EQ(rgbAt(win, 2, win->h - 2), 0x00FF00u);
  }
}

// The user can have either: SdlOptions::draw first, then SDL_RENDER_DRIVER.
// The dummy driver's one renderer is software, so on its own it gets the blitter.
// Made later (drawLater), the window is drawn by nothing until the first
// present or finishWindow, and then as it would have been.
TEST(WindowBlit, TheUserChoosesTheRendererOrTheBlitter) {
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  struct Case {
    WindowDraw draw;
    const char* env;  // SDL_RENDER_DRIVER, null: unset
    bool blits;
    bool later = false;
  };
  const Case cases[] = {
      {WindowDraw::Auto, nullptr, true},
      {WindowDraw::Auto, "software", true},
      {WindowDraw::Renderer, nullptr, false},
      {WindowDraw::Renderer, "software", false},
      {WindowDraw::Blitter, nullptr, true},
      {WindowDraw::Auto, nullptr, true, true},
      {WindowDraw::Renderer, nullptr, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.draw)) + " " + (c.env ? c.env : "unset") +
                 (c.later ? " later" : ""));
    std::unique_ptr<ScopedEnv> env;
    if (c.env) env = std::make_unique<ScopedEnv>("SDL_RENDER_DRIVER", c.env);
    SdlOptions o;
    o.width = 160;
    o.height = 90;
    o.contentDir = kContent;
    o.draw = c.draw;
    o.drawLater = c.later;
    SdlPlatform platform(o);
    EXPECT_EQ(platform.screenSize(), (Vec2{160, 90}));
    if (c.later) {
      EXPECT_FALSE(platform.blitsWindow());
      platform.present(DrawList{});  // makes the drawing first
    }
    EXPECT_EQ(platform.blitsWindow(), c.blits);
    EXPECT_EQ(platform.screenSize(), (Vec2{160, 90}));
    platform.present(DrawList{});
  }
}

}  // namespace
}  // namespace kf
