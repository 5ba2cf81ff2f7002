// Pictures are rasterised when they are shown, made ready on the cache's own
// threads when they are near the view or hidden under a rectangle covering
// the screen (and not drawn), and not at all when they are far off.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/runtime/Engine.h"

namespace kf {
namespace {

const std::string kContent = std::string(KF_FIXTURE_DIR) + "/platform";

// 640 x 360 at orthographic size 5: 36 pixels a unit, the view 17.8 units across.
std::string scene(const std::string& cover) {
  return R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Shown", "components": [{"type": "SpriteRenderer", "sprite": "art/halves.svg", "size": [4, 2]}]},
    {"name": "Near", "position": [12, 0],
     "components": [{"type": "SpriteRenderer", "sprite": "art/panel.svg", "size": [4, 2]}]},
    {"name": "Far", "position": [100, 0],
     "components": [{"type": "SpriteRenderer", "sprite": "art/far.svg", "size": [4, 2]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [)" +
         cover + "]}]}";
}

TEST(PictureSight, OnlyWhatIsShownIsRasterisedAtOnceAndWhatIsNearComesAhead) {
  const std::string black = R"({"name": "Black", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
      {"type": "UiImage", "color": [0, 0, 0, 1]}]})";
  struct Case {
    const char* what;
    std::string cover;
    bool covered;
  };
  const Case cases[] = {{"nothing over the world", "", false},
                        {"a black rectangle over the whole screen", black, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    engine.platform().setScreenSize({640, 360});
    ASSERT_TRUE(engine.loadSceneFromJson(scene(c.cover), "sight"));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    {
      SdlRenderer r(target, findFonts(), kContent);
      r.draw(engine.drawList());
      if (!c.covered) {
        EXPECT_TRUE(r.pictures().holds("art/halves.svg")) << "drawn at once";
      }
      // The middle of the screen: the picture's red half, or the black over it.
      Uint32 mid = static_cast<Uint32*>(target->pixels)[180 * target->pitch / 4 + 300] & 0xFFFFFF;
      EXPECT_EQ(mid, c.covered ? 0x000000u : 0xFF0000u);
      // The cache's thread finishes within a few frames, or seconds on a loaded machine.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!(r.pictures().holds("art/panel.svg") && r.pictures().holds("art/halves.svg")) &&
             std::chrono::steady_clock::now() < deadline) {
        r.endFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        r.draw(engine.drawList());
      }
      EXPECT_TRUE(r.pictures().holds("art/panel.svg"));
      EXPECT_TRUE(r.pictures().holds("art/halves.svg"));
      EXPECT_FALSE(r.pictures().holds("art/far.svg")) << "far off the view";
    }
    SDL_FreeSurface(target);
  }
}

// A picture laid beside the view, touching its edge (one waiting to slide
// in), shows nothing yet: it is made ready on the cache's threads, not at once.
TEST(PictureSight, APictureTouchingTheEdgeComesAheadNotAtOnce) {
  Engine engine;
  engine.platform().setScreenSize({640, 360});
  // The view's top edge is at y 5 (180 pixels above the middle): the panel spans y 5 to 7.
  ASSERT_TRUE(engine.loadSceneFromJson(R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Shown", "components": [{"type": "SpriteRenderer", "sprite": "art/halves.svg", "size": [4, 2]}]},
    {"name": "Beside", "position": [0, 6],
     "components": [{"type": "SpriteRenderer", "sprite": "art/panel.svg", "size": [4, 2]}]}]})",
                                       "beside"));
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
  {
    SdlRenderer r(target, findFonts(), kContent);
    r.draw(engine.drawList());
    EXPECT_TRUE(r.pictures().holds("art/halves.svg"));
    // The cache's threads may have it already: what counts is that the frame did not make it.
    EXPECT_TRUE(!r.pictures().holds("art/panel.svg") || r.pictures().madeAhead("art/panel.svg"))
        << "made at once for a sliver of no pixels";
    // The cache's threads share the machine with the rest of a test run: give them seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!r.pictures().holds("art/panel.svg") && std::chrono::steady_clock::now() < deadline) {
      r.endFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      r.draw(engine.drawList());
    }
    EXPECT_TRUE(r.pictures().holds("art/panel.svg")) << "ready before it slides in";
  }
  SDL_FreeSurface(target);
}

// A renderer of stills (screenshots) makes only what its picture shows, and
// keeps of the last picture only what the next one shows too.
TEST(PictureSight, StillsMakeNothingAheadAndKeepOnlyWhatTheNextPictureShows) {
  Engine engine;
  engine.platform().setScreenSize({640, 360});
  ASSERT_TRUE(engine.loadSceneFromJson(scene(""), "sight"));
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
  {
    SdlRenderer r(target, findFonts(), kContent);
    r.stills();
    for (int i = 0; i < 20; ++i) {
      r.draw(engine.drawList());
      r.endFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(r.pictures().holds("art/halves.svg"));
    EXPECT_FALSE(r.pictures().holds("art/panel.svg")) << "near the view, but not in the picture";
    Uint32 mid = static_cast<Uint32*>(target->pixels)[180 * target->pitch / 4 + 300] & 0xFFFFFF;
    EXPECT_EQ(mid, 0xFF0000u);

    // The camera moves onto the other picture: the first one goes.
    Object* camera = engine.find("Camera");
    ASSERT_NE(camera, nullptr);
    camera->setPosition(12, 0);
    r.draw(engine.drawList());
    r.endFrame();
    EXPECT_TRUE(r.pictures().holds("art/panel.svg"));
    EXPECT_FALSE(r.pictures().holds("art/halves.svg"));
  }
  SDL_FreeSurface(target);
}

}  // namespace
}  // namespace kf
