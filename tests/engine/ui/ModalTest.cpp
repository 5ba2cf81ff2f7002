// Modal windows and in-world canvases: an open window takes every pointer and key from what lies
// behind it, behaviours that read the primary pointer see it up, and only props drawn over the
// window's in-world canvas still take presses; in-world canvases are drawn among the world's
// sprites by order.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"

using namespace kf;

namespace {

class Counter : public Behaviour {
 public:
  int behindDown = 0, behindUp = 0, behindClick = 0, windowClick = 0;
  void bDown() { ++behindDown; }
  void bUp() { ++behindUp; }
  void bClick() { ++behindClick; }
  void wClick() { ++windowClick; }
};

class Prop : public Behaviour {
 public:
  int down = 0, drag = 0, up = 0, exit = 0;
  void onPointerDown(const PointerHit&) override { ++down; }
  void onPointerDrag(const PointerHit&) override { ++drag; }
  void onPointerUp(const PointerHit&) override { ++up; }
  void onPointerExit(const PointerHit&) override { ++exit; }
};

// Reads the primary pointer as a swipe would.
class Swipe : public Behaviour {
 public:
  int pressed = 0, held = 0, released = 0;
  void update() override {
    const Input& in = engine().input;
    pressed += in.pointerPressed();
    held += in.pointerHeld();
    released += in.pointerReleased();
  }
};

}  // namespace

KF_REGISTER(Counter) {
  c.op("bDown", &Counter::bDown);
  c.op("bUp", &Counter::bUp);
  c.op("bClick", &Counter::bClick);
  c.op("wClick", &Counter::wClick);
}
KF_REGISTER(Prop) {}
KF_REGISTER(Swipe) {}

namespace {

// 1600 x 900 pixels, 100 a unit, origin in the middle. The controls sit among the world at order
// 12, the window's canvas at 55 with a full-screen modal window (off at first) and a button in
// its middle. Behind: a pad button at the bottom left (also the "left" key) and two props in the
// middle of the screen, one drawn at 10 (behind the window), one at 60 (over it).
const char* kScene = R"({"objects": [
  {"name": "Logic", "components": [{"type": "Counter"}, {"type": "Swipe"}]},
  {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 4.5}]},
  {"name": "Low", "position": [-2, 0], "components": [
    {"type": "SpriteRenderer", "sortingOrder": 10}, {"type": "BoxCollider", "size": [1, 1]}, {"type": "Prop"}]},
  {"name": "High", "position": [2, 0], "components": [
    {"type": "SpriteRenderer", "sortingOrder": 60}, {"type": "BoxCollider", "size": [1, 1]}, {"type": "Prop"}]},
  {"name": "Controls", "components": [
    {"type": "Canvas", "inWorld": true, "worldOrder": 12, "reference": [1600, 900]}, {"type": "RectTransform"}], "children": [
    {"name": "Pad", "position": [100, 100], "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "size": [150, 150]},
      {"type": "UiImage"}, {"type": "KeyControl", "keys": ["left"]},
      {"type": "Button", "onClick": [{"target": "Logic", "call": "Counter.bClick"}]},
      {"type": "PointerEvents", "onDown": [{"target": "Logic", "call": "Counter.bDown"}],
                                "onUp": [{"target": "Logic", "call": "Counter.bUp"}]}]}
  ]},
  {"name": "Windows", "components": [
    {"type": "Canvas", "inWorld": true, "worldOrder": 55, "reference": [1600, 900]}, {"type": "RectTransform"}], "children": [
    {"name": "Window", "active": false, "components": [
      {"type": "RectTransform", "size": [0, 0], "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "Modal"},
      {"type": "UiImage", "color": [0, 0, 0, 0.5]}], "children": [
      {"name": "Ok", "position": [0, 300], "components": [
        {"type": "RectTransform", "size": [200, 100]}, {"type": "UiImage"},
        {"type": "Button", "onClick": [{"target": "Logic", "call": "Counter.wClick"}]},
        {"type": "KeyControl", "keys": ["pause"]}]}
    ]}
  ]}
]})";

class ModalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.platform().setScreenSize({1600, 900});
    ASSERT_TRUE(engine.loadSceneFromJson(kScene));
    counter = engine.find("Logic")->get<Counter>();
    swipe = engine.find("Logic")->get<Swipe>();
    low = engine.find("Low")->get<Prop>();
    high = engine.find("High")->get<Prop>();
    window = engine.find("Windows")->find("Window");
    frame();
  }
  void push(InputEvent::Kind k, int id, Vec2 px) {
    InputEvent e;
    e.kind = k;
    e.id = id;
    e.pos = px;
    engine.input.push(e);
  }
  void tap(Vec2 px, int id = 0) {
    push(InputEvent::Kind::PointerDown, id, px);
    frame();
    push(InputEvent::Kind::PointerUp, id, px);
    frame();
  }
  void key(const char* name) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = name;
    engine.input.push(e);
    e.kind = InputEvent::Kind::KeyUp;
    engine.input.push(e);
    frame();
  }
  static Vec2 world(float x, float y) { return {800 + x * 100, 450 + y * 100}; }
  void frame() { engine.frame(1.0f / 60); }

  static constexpr Vec2 kPad{100, 100};
  static constexpr Vec2 kOk{800, 750};
  Engine engine;
  Counter* counter = nullptr;
  Swipe* swipe = nullptr;
  Prop *low = nullptr, *high = nullptr;
  Object* window = nullptr;
};

TEST_F(ModalTest, AnOpenWindowTakesFingersAndKeysFromWhatLiesBehindIt) {
  window->setActive(true);
  frame();
  tap(kPad);
  key("left");
  EXPECT_EQ(counter->behindDown + counter->behindClick, 0);
  tap(kOk);
  key("pause");
  EXPECT_EQ(counter->windowClick, 2) << "the window's own button, by finger and by its key";

  window->setActive(false);
  frame();
  tap(kPad);
  key("left");
  key("pause");  // its control is off with the window
  EXPECT_EQ(counter->behindDown, 2);
  EXPECT_EQ(counter->behindClick, 2);
  EXPECT_EQ(counter->windowClick, 2);
}

TEST_F(ModalTest, AControlHeldWhenTheWindowOpensIsLetGoWithoutAClick) {
  push(InputEvent::Kind::PointerDown, 1, kPad);
  frame();
  ASSERT_EQ(counter->behindDown, 1);
  window->setActive(true);
  frame();
  push(InputEvent::Kind::PointerUp, 1, kPad);
  frame();
  EXPECT_EQ(counter->behindUp, 1) << "a held pad button must still hear its release";
  EXPECT_EQ(counter->behindClick, 0);
}

TEST_F(ModalTest, OnlyPropsDrawnOverTheWindowTakeThePointer) {
  window->setActive(true);
  frame();
  tap(world(-2, 0));
  EXPECT_EQ(low->down, 0);
  push(InputEvent::Kind::PointerDown, 0, world(2, 0));
  frame();
  push(InputEvent::Kind::PointerMove, 0, world(-6, -3));
  frame();
  push(InputEvent::Kind::PointerUp, 0, world(-6, -3));
  frame();
  EXPECT_EQ(high->down, 1);
  EXPECT_EQ(high->drag, 1);
  EXPECT_EQ(high->up, 1);
}

TEST_F(ModalTest, APropHeldWhenTheWindowOpensIsTakenAwayAsIfTheFingerHadLeft) {
  push(InputEvent::Kind::PointerDown, 0, world(-2, 0));
  frame();
  ASSERT_EQ(low->down, 1);
  window->setActive(true);
  frame();
  EXPECT_EQ(low->exit, 1);
  EXPECT_EQ(low->up, 1);
  push(InputEvent::Kind::PointerMove, 0, world(-2.2f, 0));
  frame();
  push(InputEvent::Kind::PointerUp, 0, world(-2.2f, 0));
  frame();
  EXPECT_EQ(low->drag, 0);
  EXPECT_EQ(low->up, 1) << "no second release";
}

// Touches as well as the mouse: one held on a prop behind the window is let go as it opens,
// another pressed under the window reaches only the prop drawn over it.
TEST_F(ModalTest, EveryFingerIsTakenFromThePropsBehindTheWindow) {
  push(InputEvent::Kind::PointerDown, 2, world(-2, 0));
  frame();
  ASSERT_EQ(low->down, 1);
  window->setActive(true);
  frame();
  EXPECT_EQ(low->exit, 1);
  EXPECT_EQ(low->up, 1);
  tap(world(-2.2f, 0), 3);
  push(InputEvent::Kind::PointerDown, 3, world(2, 0));
  frame();
  push(InputEvent::Kind::PointerUp, 2, world(-2, 0));
  push(InputEvent::Kind::PointerUp, 3, world(2, 0));
  frame();
  EXPECT_EQ(low->down, 1);
  EXPECT_EQ(low->drag, 0);
  EXPECT_EQ(low->up, 1) << "no second release";
  EXPECT_EQ(high->down, 1);
  EXPECT_EQ(high->up, 1);
}

TEST_F(ModalTest, BehavioursReadingThePointerSeeItUpUnderTheWindow) {
  window->setActive(true);
  frame();
  push(InputEvent::Kind::PointerDown, 0, world(0, -3));
  frame();
  push(InputEvent::Kind::PointerMove, 0, world(3, -3));
  frame();
  push(InputEvent::Kind::PointerUp, 0, world(3, -3));
  frame();
  EXPECT_EQ(swipe->pressed + swipe->held + swipe->released, 0);

  // A swipe going on when the window opens reads as let go, once.
  window->setActive(false);
  frame();
  push(InputEvent::Kind::PointerDown, 0, world(0, -3));
  frame();
  EXPECT_EQ(swipe->pressed, 1);
  window->setActive(true);
  frame();
  push(InputEvent::Kind::PointerUp, 0, world(0, -3));
  frame();
  EXPECT_EQ(swipe->released, 1);
  EXPECT_EQ(swipe->held, 1);

  // The frame after the window closes, a new press is seen.
  window->setActive(false);
  frame();
  push(InputEvent::Kind::PointerDown, 0, world(0, -3));
  frame();
  EXPECT_EQ(swipe->pressed, 2);
}

TEST_F(ModalTest, InWorldCanvasesAreDrawnAmongTheWorldsSpritesByOrder) {
  window->setActive(true);
  frame();
  const DrawList list = engine.drawList();
  std::vector<std::string> kinds;
  for (const DrawItem& d : list.world) {
    bool ui = d.kind == DrawItem::Kind::UiImage;
    kinds.push_back(ui ? "ui" + std::to_string(d.order)
                       : "sprite" + std::to_string(d.sortingOrder));
  }
  const int pad = engine.find("Controls/Pad")->order;
  const int win = window->order;
  const int ok = engine.find("Windows/Window/Ok")->order;
  const std::vector<std::string> expected = {"sprite10", "ui" + std::to_string(pad),
                                             "ui" + std::to_string(win), "ui" + std::to_string(ok),
                                             "sprite60"};
  EXPECT_EQ(kinds, expected);
  EXPECT_TRUE(list.ui.empty());
}

}  // namespace
