// Focus and the virtual cursor: which buttons take focus and in what order, that the pad keeps its
// keys, that windows take focus and give it back, and that the cursor is a finger to colliders
// and the interface alike.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"

using namespace kf;

namespace {

class NavProbe : public Behaviour {
 public:
  std::vector<int> clicks;
  int padDown = 0, jumps = 0;
  int down = 0, drags = 0, up = 0;
  void clk(int which) { clicks.push_back(which); }
  void pad() { ++padDown; }
  void jump() { ++jumps; }
  void onPointerDown(const PointerHit&) override { ++down; }
  void onPointerDrag(const PointerHit&) override { ++drags; }
  void onPointerUp(const PointerHit&) override { ++up; }
};

}  // namespace

KF_REGISTER(NavProbe) {
  c.op("clk", &NavProbe::clk);
  c.op("pad", &NavProbe::pad);
  c.op("jump", &NavProbe::jump);
}

namespace {

std::string button(const char* name, int x, int y, int arg, const char* extra = "") {
  return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) + ", " +
         std::to_string(y) +
         R"(], "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "UiImage")" +
         extra +
         R"(}, {"type": "Button", "onClick": [{"target": "Probe", "call": "NavProbe.clk", "arg": )" +
         std::to_string(arg) + "}]}]}";
}

// A row of three buttons, one below, an invisible one (a secret), a modal window with two
// buttons, and a prop in the world at the screen's centre; `pad` adds an on-screen pad whose
// arrows and jump answer to keys. On 1920 x 1080 reference units are pixels.
std::string scene(bool pad) {
  std::string padJson = pad ? R"(,
    {"name": "Pad", "position": [-700, -400], "components": [
      {"type": "RectTransform", "size": [200, 200]}, {"type": "UiImage"}, {"type": "Button"},
      {"type": "PointerEvents", "onDown": [{"target": "Probe", "call": "NavProbe.pad"}]},
      {"type": "KeyControl", "keys": ["left", "right"]}]},
    {"name": "Jump", "position": [700, -400], "components": [
      {"type": "RectTransform", "size": [200, 200]}, {"type": "UiImage"}, {"type": "Button"},
      {"type": "PointerEvents", "onDown": [{"target": "Probe", "call": "NavProbe.jump"}]},
      {"type": "KeyControl", "keys": ["space", "accept"]}]})"
                            : "";
  return R"({"objects": [
  {"name": "Probe", "components": [{"type": "NavProbe"}]},
  {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Prop", "components": [{"type": "BoxCollider", "size": [1, 1]}, {"type": "NavProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    )" + button("A", -400, 300, 1) +
         ", " + button("B", 0, 300, 2) + ", " + button("C", 400, 310, 3) + ", " +
         button("D", 0, 100, 4) + ", " +
         button("Secret", 400, 100, 5, R"(, "color": [1, 1, 1, 0])") + padJson + R"(,
    {"name": "Window", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
      {"type": "Modal"}], "children": [
      {"name": "Dim", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        {"type": "UiImage", "color": [0, 0, 0, 0.5]}]},
      )" +
         button("Yes", -200, -300, 6) + ", " + button("No", 200, -300, 7) + R"(]}
  ]}
]})";
}

class NavigationTest : public ::testing::Test {
 protected:
  void load(bool pad) {
    engine.platform().setScreenSize({1920, 1080});
    ASSERT_TRUE(engine.loadSceneFromJson(scene(pad)));
    probe = engine.find("Probe")->get<NavProbe>();
    prop = engine.find("Prop")->get<NavProbe>();
    frame();
  }
  void key(const char* name, bool down) {
    InputEvent e;
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.key = name;
    engine.input.push(e);
  }
  // Pressed and let go in one frame, as a script's `key` does.
  void tap(const char* name) {
    key(name, true);
    key(name, false);
    frame();
  }
  void frame() { engine.frame(1.0f / 60); }
  std::string focus() {
    Object* f = engine.ui().focused();
    return f ? f->name : "";
  }
  size_t uiItems() { return engine.drawList().ui.size(); }
  Object* child(const char* name) { return engine.find("Canvas")->find(name); }  // active or not

  Engine engine;
  NavProbe* probe = nullptr;
  NavProbe* prop = nullptr;
};

TEST(FocusOrder, ReadingOrderGoesByRowsAndDirectionsToTheNearestAhead) {
  // A row of three (the right one a little higher: still the same row), one below the middle.
  const std::vector<FocusTarget> ts = {{nullptr, {560, 840}, {200, 100}},
                                       {nullptr, {960, 840}, {200, 100}},
                                       {nullptr, {1360, 850}, {200, 100}},
                                       {nullptr, {960, 640}, {200, 100}}};
  EXPECT_EQ(readingOrder(ts), (std::vector<size_t>{0, 1, 2, 3}));
  struct Case {
    const char* what;
    Vec2 from, dir;
    int expect;
  };
  const Case cases[] = {
      {"right along the row", {560, 840}, {1, 0}, 1},
      {"right again, past a slightly higher neighbour", {960, 840}, {1, 0}, 2},
      {"nothing further right", {1360, 850}, {1, 0}, -1},
      {"down from the middle", {960, 840}, {0, -1}, 3},
      {"down from the left: the one below lies too far aside", {560, 840}, {0, -1}, -1},
      {"up from below: the nearest across", {960, 640}, {0, 1}, 1},
      {"left from below: the row's left end, within 45 degrees", {960, 640}, {-1, 0}, 0},
  };
  for (auto& c : cases)
    EXPECT_EQ(nearestInDirection(ts, c.from, c.dir, nullptr), c.expect) << c.what;
}

TEST_F(NavigationTest, FocusShowsOnlyOnceAKeyIsUsedAndAPointerPressHidesIt) {
  load(false);
  const size_t plain = uiItems();
  EXPECT_EQ(focus(), "");
  tap("down");  // the first key shows focus, on the first in reading order
  EXPECT_EQ(focus(), "A");
  EXPECT_EQ(uiItems(), plain + 8) << "a ring, light on dark, around the button";
  const struct {
    const char* key;
    const char* expect;
  } steps[] = {{"right", "B"}, {"down", "D"},    {"up", "B"},   {"tab", "C"}, {"tab", "D"},
               {"tab", "A"},   {"backtab", "D"}, {"left", "A"}, {"left", "A"}};
  for (auto& s : steps) {
    tap(s.key);
    EXPECT_EQ(focus(), s.expect) << "after " << s.key << " (the invisible button takes none)";
  }
  InputEvent press;
  press.kind = InputEvent::Kind::PointerDown;
  press.pos = {100, 100};
  engine.input.push(press);
  frame();
  EXPECT_EQ(focus(), "");
  EXPECT_EQ(uiItems(), plain) << "mouse and touch players see nothing";
  EXPECT_TRUE(probe->clicks.empty());
}

TEST_F(NavigationTest, EnterPressesTheFocusedButtonAsAFingerWould) {
  load(false);
  tap("enter");  // only shows focus: nothing is pressed unseen
  EXPECT_EQ(focus(), "A");
  EXPECT_TRUE(probe->clicks.empty());
  tap("right");
  key("enter", true);
  frame();
  EXPECT_EQ(engine.find("Canvas/B")->get<Button>()->pressedBy, 1);
  EXPECT_TRUE(probe->clicks.empty()) << "a click comes with the release";
  key("enter", false);
  frame();
  EXPECT_EQ(probe->clicks, (std::vector<int>{2}));
  tap("space");
  tap("accept");
  EXPECT_EQ(probe->clicks, (std::vector<int>{2, 2, 2}));
}

// A page's main action (firstFocus) takes the first focus whatever the reading order, and a press
// key as the very first key presses it (Enter on a dialog's default button); Tab then Enter too.
TEST_F(NavigationTest, TheFirstFocusButtonTakesTheFirstKeyAndAPressKeyPressesIt) {
  for (const char* first : {"tab", "down", "enter", "accept"}) {
    SCOPED_TRACE(first);
    load(false);
    engine.find("Canvas/D")->get<Button>()->firstFocus = true;
    probe->clicks.clear();
    tap(first);
    EXPECT_EQ(focus(), "D");
    const bool press = std::string(first) == "enter" || std::string(first) == "accept";
    EXPECT_EQ(probe->clicks, press ? std::vector<int>{4} : std::vector<int>{});
    tap("enter");
    EXPECT_EQ(probe->clicks, press ? (std::vector<int>{4, 4}) : std::vector<int>{4});
  }
  // Under a window the marked button cannot take focus: the first key only shows the window's.
  load(false);
  engine.find("Canvas/D")->get<Button>()->firstFocus = true;
  probe->clicks.clear();
  child("Window")->setActive(true);
  frame();
  tap("enter");
  EXPECT_EQ(focus(), "Yes");
  EXPECT_TRUE(probe->clicks.empty());
}

TEST_F(NavigationTest, AModalWindowTakesFocusAndGivesItBack) {
  load(false);
  tap("tab");
  tap("tab");
  tap("tab");
  EXPECT_EQ(focus(), "C");
  child("Window")->setActive(true);
  frame();
  EXPECT_EQ(focus(), "Yes") << "only the window's buttons under it";
  for (const char* k : {"up", "tab", "tab"}) {
    tap(k);
    EXPECT_NE(focus(), "C") << k;
  }
  tap("right");
  EXPECT_EQ(focus(), "No");
  child("Window")->setActive(false);
  frame();
  EXPECT_EQ(focus(), "C") << "back where it was before the window";
  child("Window")->setActive(true);
  frame();
  EXPECT_EQ(focus(), "No") << "and the window's own, the next time it opens";
}

TEST_F(NavigationTest, ThePadKeepsItsKeysUntilAWindowHidesIt) {
  load(true);
  tap("left");
  tap("space");
  EXPECT_EQ(probe->padDown, 1);
  EXPECT_EQ(probe->jumps, 1);
  EXPECT_EQ(focus(), "") << "the arrows walk; they show no focus";
  tap("down");  // no control answers to it, but it is a direction of the pad's
  EXPECT_EQ(focus(), "");
  tap("tab");
  EXPECT_EQ(focus(), "A") << "Tab always works the focus; the pad's buttons take none";
  tap("right");
  tap("accept");
  EXPECT_EQ(focus(), "A");
  EXPECT_EQ(probe->padDown, 2);
  EXPECT_EQ(probe->jumps, 2);
  EXPECT_TRUE(probe->clicks.empty());
  tap("enter");
  EXPECT_EQ(probe->clicks, (std::vector<int>{1}));

  child("Pad")->setActive(false);
  frame();
  tap("right");
  EXPECT_EQ(focus(), "A") << "a pad hidden for now still owns its keys";

  child("Pad")->setActive(true);
  child("Window")->setActive(true);
  frame();
  tap("right");
  tap("space");
  EXPECT_EQ(focus(), "No");
  EXPECT_EQ(probe->padDown, 2) << "under the window the keys are focus's";
  EXPECT_EQ(probe->jumps, 2);
  EXPECT_EQ(probe->clicks, (std::vector<int>{1, 7}));
}

TEST_F(NavigationTest, TheCursorIsAFingerForCollidersAndTheInterface) {
  load(true);
  tap("cursor");
  ASSERT_TRUE(engine.ui().cursorShown());
  EXPECT_NEAR(engine.ui().cursorPos().x, 960, 0.01);
  EXPECT_NEAR(engine.ui().cursorPos().y, 540, 0.01);
  // Over the prop at the centre: down, dragged by the keys, up, as a finger would.
  key("space", true);
  frame();
  frame();
  EXPECT_EQ(prop->down, 1);
  EXPECT_EQ(probe->jumps, 0) << "the cursor takes the pad's keys while it shows";
  key("left", true);
  for (int i = 0; i < 10; ++i) frame();
  key("left", false);
  EXPECT_LT(engine.ui().cursorPos().x, 960 - 10);
  EXPECT_GT(prop->drags, 5);
  EXPECT_EQ(probe->padDown, 0);
  EXPECT_NEAR(engine.input.pointer().x, engine.ui().cursorPos().x, 40);
  key("space", false);
  frame();
  frame();
  EXPECT_EQ(prop->up, 1);

  // The stick moves it whole; a gentle push slowly.
  Vec2 before = engine.ui().cursorPos();
  InputEvent stick;
  stick.kind = InputEvent::Kind::Stick;
  stick.pos = {0, 1};
  engine.input.push(stick);
  frame();
  frame();
  EXPECT_NEAR(engine.ui().cursorPos().y - before.y, 2 * 1080.0f / 60, 1);
  stick.pos = {};
  engine.input.push(stick);
  frame();

  // A tap on a button with it: press and release over the button.
  while (engine.ui().cursorPos().y < 840) {
    key("up", true);
    frame();
  }
  key("up", false);
  frame();
  EXPECT_TRUE(engine.ui().hit(engine.ui().cursorPos()) != nullptr);
  Object* under = engine.ui().hit(engine.ui().cursorPos());
  tap("accept");
  frame();
  ASSERT_EQ(probe->clicks.size(), 1u) << "under the cursor: " << under->name;

  // A real finger: the player is not using the cursor any more; a held cursor lets go first.
  key("enter", true);
  frame();
  frame();
  InputEvent touch;
  touch.kind = InputEvent::Kind::PointerDown;
  touch.id = 1;
  touch.pos = {100, 1000};
  engine.input.push(touch);
  frame();
  EXPECT_FALSE(engine.ui().cursorShown());
  frame();
  EXPECT_FALSE(engine.input.rawHeld()) << "the cursor's finger went up with it";
  EXPECT_EQ(probe->clicks.size(), 2u) << "let go over the button it pressed";
}

}  // namespace
