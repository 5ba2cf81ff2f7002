// The camera's viewport: on a screen wider than its widest shape the world is drawn in a centred
// area of that shape, and screen-to-world, world-to-screen and pointer presses all go through it.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"

using namespace kf;

namespace {

class Touched : public Behaviour {
 public:
  int down = 0;
  void onPointerDown(const PointerHit&) override { ++down; }
};

}  // namespace

KF_REGISTER(Touched) {}

namespace {

struct ViewCase {
  Vec2 screen;
  float maxAspect;
  Rect want;  // pixels, origin bottom left
};

TEST(CameraViewport, IsTheWholeScreenUpToTheWidestShapeThenCentredBetweenBars) {
  const ViewCase cases[] = {
      {{1920, 1080}, 16.0f / 9, {0, 0, 1920, 1080}},    // 16:9: no bars
      {{1440, 1080}, 16.0f / 9, {0, 0, 1440, 1080}},    // 4:3 is narrower: all of it
      {{2520, 1080}, 16.0f / 9, {300, 0, 1920, 1080}},  // 21:9
      {{3840, 1080}, 16.0f / 9, {960, 0, 1920, 1080}},  // 32:9
      {{3840, 1080}, 0, {0, 0, 3840, 1080}},            // no widest shape: any screen
      {{1080, 1920}, 16.0f / 9, {0, 0, 1080, 1920}},    // upright
  };
  for (const ViewCase& c : cases) {
    Rect v = Camera::viewportOn(c.screen, c.maxAspect);
    std::string at = std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)) +
                     " widest " + std::to_string(c.maxAspect);
    EXPECT_NEAR(v.x, c.want.x, 0.01f) << at;
    EXPECT_NEAR(v.y, c.want.y, 0.01f) << at;
    EXPECT_NEAR(v.w, c.want.w, 0.01f) << at;
    EXPECT_NEAR(v.h, c.want.h, 0.01f) << at;
  }
}

// A camera at (10, 2) showing 9 units up its viewport: 120 pixels a unit on a 1080-pixel-high
// screen, whatever the screen's width.
const char* kScene = R"({"objects": [
  {"name": "Cam", "position": [10, 2, -10], "components": [
    {"type": "Camera", "orthographicSize": 4.5, "maxAspect": 1.777778}]},
  {"name": "Box", "position": [17, 2], "components": [
    {"type": "BoxCollider", "size": [1, 1]}, {"type": "Touched"}]}
]})";

struct MapCase {
  float screenW;
  Vec2 world;
  Vec2 px;
};

TEST(CameraViewport, MapsWorldAndScreenThroughTheViewport) {
  const MapCase cases[] = {
      {1920, {10, 2}, {960, 540}},      {1920, {2, -2.5f}, {0, 0}},
      {2520, {10, 2}, {1260, 540}},     {2520, {2, -2.5f}, {300, 0}},
      {2520, {18, 6.5f}, {2220, 1080}}, {3840, {2, 6.5f}, {960, 1080}},
      {3840, {-6, 2}, {0, 540}},     // the bars lie on past the viewport's edges
      {1440, {10, 8}, {720, 1080}},  // 4:3: 12 units high, 90 pixels a unit
  };
  for (const MapCase& c : cases) {
    Engine engine;
    engine.platform().setScreenSize({c.screenW, 1080});
    ASSERT_TRUE(engine.loadSceneFromJson(kScene));
    Camera* cam = engine.mainCamera();
    ASSERT_NE(cam, nullptr);
    const float unit = c.screenW < 1920 ? c.screenW / 16 : 120;
    cam->orthographicSize = 540 / unit;  // what the story camera does: 16 units across
    std::string at = std::to_string(int(c.screenW)) + "x1080 at " + std::to_string(c.world.x) +
                     ", " + std::to_string(c.world.y);
    Vec2 px = cam->worldToScreen(c.world);
    EXPECT_NEAR(px.x, c.px.x, 0.05f) << at;
    EXPECT_NEAR(px.y, c.px.y, 0.05f) << at;
    Vec2 back = cam->screenToWorld(c.px);
    EXPECT_NEAR(back.x, c.world.x, 1e-3f) << at;
    EXPECT_NEAR(back.y, c.world.y, 1e-3f) << at;
    EXPECT_NEAR(cam->visibleWidth(), 16, 1e-3f) << at;
  }
}

TEST(CameraViewport, APressLandsOnTheColliderDrawnUnderIt) {
  // On 2520 x 1080 the box at (17, 2) is drawn at x 300 + 960 + 7 x 120 = 2100; without the bars
  // the same pixel would be world x 15.3, off the box.
  Engine engine;
  engine.platform().setScreenSize({2520, 1080});
  ASSERT_TRUE(engine.loadSceneFromJson(kScene));
  engine.mainCamera()->orthographicSize = 4.5f;
  Touched* box = engine.find("Box")->get<Touched>();
  engine.frame(1.0f / 60);
  for (float x : {2100.0f, 2050.0f, 2150.0f, 2170.0f}) {
    InputEvent down;
    down.kind = InputEvent::Kind::PointerDown;
    down.pos = {x, 540};
    engine.input.push(down);
    engine.frame(1.0f / 60);
    InputEvent up = down;
    up.kind = InputEvent::Kind::PointerUp;
    engine.input.push(up);
    engine.frame(1.0f / 60);
  }
  EXPECT_EQ(box->down, 3) << "x 2170 lies 0.75 units right of the box's middle";
}

}  // namespace
