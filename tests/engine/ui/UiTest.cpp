// Interface events: presses, clicks and several fingers at once.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"

using namespace kf;

namespace {

// Feeds made-up pointer and key events to a real engine and counts what the interface calls back.
// A control in the scene text names an operation of this behaviour, the engine runs it when the
// control is pressed, let go or clicked, and the test reads the counter afterwards. Events are
// only queued when pushed, so a frame has to run before a counter is checked. The picture-fitting
// test at the end needs no events: it builds an engine for each screen and measures the layout.
class Pad : public Behaviour {
 public:
  int leftDown = 0, leftUp = 0, rightDown = 0, rightUp = 0, clicks = 0;
  void goLeft() { ++leftDown; }
  void stopLeft() { ++leftUp; }
  void goRight() { ++rightDown; }
  void stopRight() { ++rightUp; }
  void clk() { ++clicks; }
};

}  // namespace

// The names given here are what the scene text calls after the dot, as in "Pad.goLeft", so a name
// changed on one side must be changed on the other.
KF_REGISTER(Pad) {
  c.op("goLeft", &Pad::goLeft);
  c.op("stopLeft", &Pad::stopLeft);
  c.op("goRight", &Pad::goRight);
  c.op("stopRight", &Pad::stopRight);
  c.op("clk", &Pad::clk);
}

namespace {

// Two pad controls at the bottom corners and a button in the middle, on a
// 1920 x 1080 screen so that reference units are pixels.
const char* kPad = R"({"objects": [
  {"name": "Logic", "components": [{"type": "Pad"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Left", "position": [150, 150], "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "size": [200, 200]},
      {"type": "UiImage"}, {"type": "KeyControl", "keys": ["left"]},
      {"type": "PointerEvents", "onDown": [{"target": "Logic", "call": "Pad.goLeft"}],
                                "onUp": [{"target": "Logic", "call": "Pad.stopLeft"}]}]},
    {"name": "Right", "position": [-150, 150], "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "size": [200, 200]},
      {"type": "UiImage"}, {"type": "KeyControl", "keys": ["right"]},
      {"type": "PointerEvents", "onDown": [{"target": "Logic", "call": "Pad.goRight"}],
                                "onUp": [{"target": "Logic", "call": "Pad.stopRight"}]}]},
    {"name": "Ok", "components": [
      {"type": "RectTransform", "size": [300, 100]}, {"type": "UiImage"},
      {"type": "Button", "onClick": [{"target": "Logic", "call": "Pad.clk"}]}]}
  ]}
]})";

class UiTest : public ::testing::Test {
 protected:
  // Runs no frame after loading, so a test's first frame is the one that handles its first events.
  void SetUp() override {
    engine.platform().setScreenSize({1920, 1080});
    ASSERT_TRUE(engine.loadSceneFromJson(kPad));
    // Points into the scene loaded here; a test that loads a scene of its own has to fetch its
    // behaviours from that scene's objects instead.
    pad = engine.find("Logic")->get<Pad>();
  }
  // `id` tells fingers apart: the release must carry the id of its press. Events pushed before one
  // frame() are handled together in that frame.
  void event(InputEvent::Kind k, int id, Vec2 p) {
    InputEvent e;
    e.kind = k;
    e.id = id;
    e.pos = p;
    engine.input.push(e);
  }
  void key(InputEvent::Kind k, const char* name) {
    InputEvent e;
    e.kind = k;
    e.key = name;
    engine.input.push(e);
  }
  void frame() { engine.frame(1.0f / 60); }
  Engine engine;
  Pad* pad = nullptr;
};

TEST_F(UiTest, AnchoredControlsSitAtTheirCornersOnAnyScreen) {
  EXPECT_NEAR(engine.find("Canvas/Left")->position().x, 150, 0.01);
  // Anchored to the right edge with an offset of -150: 1920 - 150 = 1770.
  EXPECT_NEAR(engine.find("Canvas/Right")->position().x, 1770, 0.01);
  engine.platform().setScreenSize({2560, 1080});  // 21:9
  // No frame runs after the resize, so the position must follow the screen size as soon as it is
  // read: 2560 - 150 = 2410, while the centred button moves to 2560 / 2 = 1280.
  EXPECT_NEAR(engine.find("Canvas/Right")->position().x, 2410, 0.01);
  EXPECT_NEAR(engine.find("Canvas/Ok")->rect()->centerScreen().x, 1280, 0.01);
}

TEST_F(UiTest, TwoFingersHoldTwoControlsAtOnce) {
  // Both presses arrive in the same frame, so neither finger may overwrite the other's hold.
  event(InputEvent::Kind::PointerDown, 1, {150, 150});
  event(InputEvent::Kind::PointerDown, 2, {1770, 150});
  frame();
  EXPECT_EQ(pad->leftDown, 1);
  EXPECT_EQ(pad->rightDown, 1);
  EXPECT_EQ(engine.ui().pressedBy(1), engine.find("Canvas/Left"));
  EXPECT_EQ(engine.ui().pressedBy(2), engine.find("Canvas/Right"));
  event(InputEvent::Kind::PointerUp, 2, {1770, 150});
  frame();
  EXPECT_EQ(pad->rightUp, 1);
  EXPECT_EQ(pad->leftUp, 0) << "the other finger still holds left";
  event(InputEvent::Kind::PointerUp, 1, {150, 150});
  frame();
  EXPECT_EQ(pad->leftUp, 1);
}

TEST_F(UiTest, ClickNeedsTheReleaseOverTheSameControl) {
  event(InputEvent::Kind::PointerDown, 0, {960, 540});
  frame();
  event(InputEvent::Kind::PointerUp, 0, {960, 540});
  frame();
  EXPECT_EQ(pad->clicks, 1);
  event(InputEvent::Kind::PointerDown, 0, {960, 540});
  frame();
  // The button is 100 high around y = 540, so it ends at 590 and a release at 900 is well off it.
  // The count stays at the 1 of the first click.
  event(InputEvent::Kind::PointerMove, 0, {960, 900});
  event(InputEvent::Kind::PointerUp, 0, {960, 900});
  frame();
  EXPECT_EQ(pad->clicks, 1) << "released off the button";
}

TEST_F(UiTest, ACopiedControlCallsIntoTheCopy) {
  ASSERT_TRUE(engine.loadSceneFromJson(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Box", "position": [-600, 0], "components": [{"type": "RectTransform", "size": [300, 300]}, {"type": "Pad"}],
       "children": [{"name": "Ok", "components": [
         {"type": "RectTransform", "size": [200, 100]}, {"type": "UiImage"},
         {"type": "Button", "onClick": [{"target": "Canvas/Box", "call": "Pad.clk"}]}]}]}]}]})"));
  // The button's target is written as the path of the original box, so the copy passes only if its
  // call is redirected to the copied box.
  Object* box = engine.find("Canvas/Box");
  Object* copy = engine.instantiate(box, box->parent());
  copy->setLocalPosition({600, 0, 0});
  // Read after the move, so the press lands on the copy's own button at (960 + 600, 540), far from
  // the original's at x = 360.
  Vec2 at = copy->child(0)->rect()->centerScreen();
  event(InputEvent::Kind::PointerDown, 0, at);
  frame();
  event(InputEvent::Kind::PointerUp, 0, at);
  frame();
  EXPECT_EQ(copy->get<Pad>()->clicks, 1);
  EXPECT_EQ(box->get<Pad>()->clicks, 0);
}

TEST_F(UiTest, ArrowKeysPressThePadAsFingersWould) {
  key(InputEvent::Kind::KeyDown, "left");
  frame();
  // Left has had no release yet, so this press comes while the first key is still held.
  key(InputEvent::Kind::KeyDown, "right");
  frame();
  EXPECT_EQ(pad->leftDown, 1);
  EXPECT_EQ(pad->rightDown, 1);
  EXPECT_EQ(pad->leftUp + pad->rightUp, 0) << "both arrows held together";
  key(InputEvent::Kind::KeyUp, "left");
  key(InputEvent::Kind::KeyUp, "right");
  frame();
  EXPECT_EQ(pad->leftUp, 1);
  EXPECT_EQ(pad->rightUp, 1);
  // A quick second press is a second press.
  key(InputEvent::Kind::KeyDown, "left");
  // Down and up fall in one frame, and the press must still count, taking leftDown from 1 to 2.
  key(InputEvent::Kind::KeyUp, "left");
  frame();
  EXPECT_EQ(pad->leftDown, 2);
}

}  // namespace

namespace {

// A full-screen picture of 16:9 kept in shape: on every screen it covers the canvas, its pivot
// line (the ground, a sixth of the way up) stays a sixth of the way up the screen, and a child
// anchored to a point of the picture (the moon) stays on that point of the picture.
TEST(AspectFitter, AFullScreenPictureCoversTheScreenInItsOwnShape) {
  const char* scene = R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Bg", "components": [
        {"type": "RectTransform", "size": [0, 0], "anchorMin": [0, 0], "anchorMax": [1, 1],
         "pivot": [0.5, 0.1667]},
        {"type": "AspectFitter", "aspect": 1.777778}, {"type": "UiImage"}], "children": [
        {"name": "Moon", "components": [
          {"type": "RectTransform", "size": [100, 100], "anchorMin": [0.75, 0.75], "anchorMax": [0.75, 0.75]}]}]},
      {"name": "Inside", "components": [
        {"type": "RectTransform", "size": [0, 0], "anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"type": "AspectFitter", "aspect": 1.777778, "cover": false}]}]}]})";
  // `cover` is the smallest 16:9 size that leaves no part of the screen bare, `fit` the largest
  // that stays inside it. On 1440 x 1080, full height gives 1920 x 1080 and full width gives 1440
  // x 810.
  struct Case {
    Vec2 screen;
    Vec2 cover;  // the picture's size on screen, pixels
    Vec2 fit;
  };
  const Case cases[] = {
      {{1920, 1080}, {1920, 1080}, {1920, 1080}},
      {{1440, 1080}, {1920, 1080}, {1440, 810}},      // 4:3: the sides are cut
      {{2520, 1080}, {2520, 1417.5f}, {1920, 1080}},  // 21:9: the top and bottom are cut
      {{3840, 1080}, {3840, 2160}, {1920, 1080}},
      {{1080, 1920}, {3413.33f, 1920}, {1080, 607.5f}},  // upright
  };
  for (const Case& c : cases) {
    Engine engine;
    engine.platform().setScreenSize(c.screen);
    ASSERT_TRUE(engine.loadSceneFromJson(scene));
    const std::string at = std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y));
    Object* bg = engine.find("Bg");
    // Pixels per canvas unit. Resolved sizes are in canvas units, so they are multiplied by it to
    // compare with the screen, and divided by it again for the local point passed to toWorld.
    const float k = engine.find("Canvas")->get<Canvas>()->scale();
    const Vec2 size = bg->rect()->resolvedSize() * k;
    EXPECT_NEAR(size.x, c.cover.x, 0.5f) << at;
    EXPECT_NEAR(size.y, c.cover.y, 0.5f) << at;
    EXPECT_NEAR(size.x / size.y, 16.0f / 9, 1e-3f) << at << ": the picture keeps its shape";
    // Its bottom left corner, on screen: the ground line stays a sixth of the way up.
    const Vec2 corner = bg->toWorld({-0.5f * size.x / k, -0.1667f * size.y / k});
    // Half of the surplus width hangs off each side: at 1440 wide, (1440 - 1920) / 2 = -240.
    EXPECT_NEAR(corner.x, (c.screen.x - size.x) / 2, 0.5f) << at;
    // The local point is measured from the pivot, so adding the pivot's share of the height leads
    // back to the ground line. On 2520 x 1080 the corner is near -56 and 0.1667 * 1417.5 is about
    // 236, which gives 180, a sixth of 1080.
    EXPECT_NEAR(corner.y + 0.1667f * size.y, 0.1667f * c.screen.y, 0.5f) << at;
    const Vec2 moon = engine.find("Moon")->rect()->centerScreen();
    // Measured from the picture's corner and not the screen's, since the picture may overhang the
    // screen.
    EXPECT_NEAR(moon.x, corner.x + 0.75f * size.x, 0.5f) << at << ": the moon stays on the picture";
    EXPECT_NEAR(moon.y, corner.y + 0.75f * size.y, 0.5f) << at;
    const Vec2 fit = engine.find("Inside")->rect()->resolvedSize() * k;
    EXPECT_NEAR(fit.x, c.fit.x, 0.5f) << at;
    EXPECT_NEAR(fit.y, c.fit.y, 0.5f) << at;
  }
}

}  // namespace
