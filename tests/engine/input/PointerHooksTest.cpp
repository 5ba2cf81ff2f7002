// Pointer hooks on colliders: down on the topmost, drag while held, up to the
// one pressed wherever the finger lifts, exit when the pointer leaves. Every
// finger presses on its own, with its own position, beside the interface's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"

using namespace kf;

namespace {

class Touchable : public Behaviour {
 public:
  int down = 0, drag = 0, up = 0, over = 0, exit = 0;
  PointerHit lastDown, lastDrag, lastUp;
  std::string presses;  // d down, u up, x exit: their order
  void onPointerDown(const PointerHit& h) override {
    ++down;
    lastDown = h;
    presses += 'd';
  }
  void onPointerDrag(const PointerHit& h) override {
    ++drag;
    lastDrag = h;
  }
  void onPointerUp(const PointerHit& h) override {
    ++up;
    lastUp = h;
    presses += 'u';
  }
  void onPointerOver(const PointerHit&) override { ++over; }
  void onPointerExit(const PointerHit&) override {
    ++exit;
    presses += 'x';
  }
};

}  // namespace

KF_REGISTER(Touchable) {}

namespace {

// A camera showing 16 x 9 units on a 1600 x 900 screen: 100 pixels a unit,
// the origin in the middle. Two overlapping boxes, the trigger one drawn on top,
// and one alone on the left. A pad control in the bottom left corner with no
// collider behind it, and a lid control over the middle of the back box.
const char* kScene = R"({"objects": [
  {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 4.5}]},
  {"name": "Back", "components": [
    {"type": "SpriteRenderer", "sortingOrder": 1}, {"type": "BoxCollider", "size": [4, 4]}, {"type": "Touchable"}]},
  {"name": "Front", "position": [1, 0], "components": [
    {"type": "SpriteRenderer", "sortingOrder": 5}, {"type": "BoxCollider", "size": [1, 1], "isTrigger": true},
    {"type": "Touchable"}]},
  {"name": "Side", "position": [-5, 0], "components": [{"type": "BoxCollider", "size": [1, 1]}, {"type": "Touchable"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Pad", "position": [150, 150], "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "size": [200, 200]},
      {"type": "UiImage"}, {"type": "Button"}]},
    {"name": "Lid", "components": [{"type": "RectTransform", "size": [60, 60]}, {"type": "UiImage"}, {"type": "Button"}]}
  ]}
]})";

// The pad's centre: 125 pixels from the bottom left corner at 5/6 scale.
constexpr Vec2 kPadWorld{-6.75f, -3.25f};

class PointerHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.platform().setScreenSize({1600, 900});
    ASSERT_TRUE(engine.loadSceneFromJson(kScene));
    back = engine.find("Back")->get<Touchable>();
    front = engine.find("Front")->get<Touchable>();
    side = engine.find("Side")->get<Touchable>();
    pad = engine.find("Canvas/Pad")->get<Button>();
    lid = engine.find("Canvas/Lid")->get<Button>();
    frame();
  }
  // A finger's event, taken at the next frame.
  void finger(InputEvent::Kind k, int id, Vec2 world) {
    InputEvent e;
    e.kind = k;
    e.id = id;
    e.pos = {800 + world.x * 100, 450 + world.y * 100};
    engine.input.push(e);
  }
  void pointer(InputEvent::Kind k, Vec2 world) {
    finger(k, 0, world);
    frame();
  }
  void frame() { engine.frame(1.0f / 60); }
  Engine engine;
  Touchable* back = nullptr;
  Touchable* front = nullptr;
  Touchable* side = nullptr;
  Button* pad = nullptr;
  Button* lid = nullptr;
};

void expectAt(const PointerHit& h, int id, Vec2 world) {
  EXPECT_EQ(h.finger, id);
  EXPECT_NEAR(h.world.x, world.x, 1e-3f);
  EXPECT_NEAR(h.world.y, world.y, 1e-3f);
  EXPECT_NEAR(h.screen.x, 800 + world.x * 100, 0.1f);
  EXPECT_NEAR(h.screen.y, 450 + world.y * 100, 0.1f);
}

TEST_F(PointerHooksTest, TheTopmostColliderTakesThePressEvenATrigger) {
  pointer(InputEvent::Kind::PointerDown, {1, 0});
  EXPECT_EQ(front->down, 1);
  EXPECT_EQ(back->down, 0);
  pointer(InputEvent::Kind::PointerUp, {1, 0});
  pointer(InputEvent::Kind::PointerDown, {-1, 0});
  EXPECT_EQ(back->down, 1);
}

TEST_F(PointerHooksTest, DragFollowsThePressAndUpGoesToThePressedOne) {
  pointer(InputEvent::Kind::PointerDown, {-1, 0});
  pointer(InputEvent::Kind::PointerMove, {-1.5f, 1});
  pointer(InputEvent::Kind::PointerMove, {6, 3});  // off every collider, still held
  EXPECT_EQ(back->drag, 2);
  pointer(InputEvent::Kind::PointerUp, {6, 3});
  EXPECT_EQ(back->up, 1) << "released away from it, the pressed collider still hears of it";
  EXPECT_EQ(front->up, 0);
  frame();
  EXPECT_EQ(back->drag, 2) << "no drag after the release";
}

TEST_F(PointerHooksTest, OverWhileHoveringAndExitOnLeaving) {
  pointer(InputEvent::Kind::PointerMove, {-1, 0});
  frame();
  EXPECT_EQ(back->over, 2);
  pointer(InputEvent::Kind::PointerMove, {1, 0});  // onto the front box
  EXPECT_EQ(back->exit, 1);
  pointer(InputEvent::Kind::PointerMove, {7, 4});
  EXPECT_EQ(front->exit, 1);
  EXPECT_EQ(back->exit, 1);
}

// Two fingers on two colliders at once, the mouse and a touch or two touches:
// each collider hears only its own finger, at that finger's point, and one
// finger lifting leaves the other's drag going.
class TwoFingers : public PointerHooksTest,
                   public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(TwoFingers, EachColliderFollowsItsOwnFinger) {
  auto [a, b] = GetParam();
  using K = InputEvent::Kind;
  finger(K::PointerDown, a, {-1, 0});
  finger(K::PointerDown, b, {-5, 0});
  frame();
  EXPECT_EQ(back->down, 1);
  EXPECT_EQ(side->down, 1);
  expectAt(back->lastDown, a, {-1, 0});
  expectAt(side->lastDown, b, {-5, 0});

  finger(K::PointerMove, a, {-1.5f, 1});
  finger(K::PointerMove, b, {-5.5f, -1});
  frame();
  EXPECT_EQ(back->drag, 1);
  EXPECT_EQ(side->drag, 1);
  expectAt(back->lastDrag, a, {-1.5f, 1});
  expectAt(side->lastDrag, b, {-5.5f, -1});

  finger(K::PointerUp, a, {6, 3});
  finger(K::PointerMove, b, {-6, -2});  // off its box, still held
  frame();
  EXPECT_EQ(back->up, 1);
  expectAt(back->lastUp, a, {6, 3});
  EXPECT_EQ(side->up, 0) << "the other finger's lift is not this one's";
  EXPECT_EQ(side->drag, 2);
  expectAt(side->lastDrag, b, {-6, -2});
  frame();
  EXPECT_EQ(back->drag, 1) << "no drag after its finger lifted";
  EXPECT_EQ(side->drag, 3);

  finger(K::PointerUp, b, {-6, -2});
  frame();
  EXPECT_EQ(side->up, 1);
  expectAt(side->lastUp, b, {-6, -2});
  EXPECT_EQ(front->down + front->up, 0);
}

INSTANTIATE_TEST_SUITE_P(Fingers, TwoFingers,
                         ::testing::Values(std::pair{1, 2}, std::pair{0, 1}, std::pair{2, 0}));

TEST_F(PointerHooksTest, AFingerOnThePadLeavesAnotherFingersPressAlone) {
  using K = InputEvent::Kind;
  finger(K::PointerDown, 1, kPadWorld);
  frame();
  EXPECT_EQ(pad->pressedBy, 1);
  finger(K::PointerDown, 2, {-1, 0});
  frame();
  finger(K::PointerMove, 2, {-0.5f, 0.5f});
  finger(K::PointerMove, 1, kPadWorld + Vec2{0.2f, 0});  // the thumb rocks on the pad
  frame();
  finger(K::PointerUp, 1, kPadWorld);
  frame();
  EXPECT_EQ(pad->pressedBy, 0);
  EXPECT_EQ(back->down, 1);
  EXPECT_EQ(back->up, 0) << "the thumb leaving the pad does not end the other press";
  EXPECT_EQ(back->drag, 2);
  expectAt(back->lastDrag, 2, {-0.5f, 0.5f});
  finger(K::PointerUp, 2, {-0.5f, 0.5f});
  frame();
  EXPECT_EQ(back->up, 1);
  EXPECT_EQ(front->down + side->down, 0);
}

// A control drawn over a collider does not keep the press from it: a prop
// riding on a panel's button is pressed through the button.
TEST_F(PointerHooksTest, AControlOverAColliderDoesNotBlockIt) {
  finger(InputEvent::Kind::PointerDown, 3, {0, 0});
  frame();
  EXPECT_EQ(lid->pressedBy, 1);
  EXPECT_EQ(back->down, 1);
  finger(InputEvent::Kind::PointerUp, 3, {0, 0});
  frame();
  EXPECT_EQ(lid->pressedBy, 0);
  EXPECT_EQ(back->up, 1);
}

// A finger's over and exit are about the collider it pressed: exit when it
// slides off (after the up when it lifts on it), over again when it comes
// back; another finger sliding across a held collider tells it nothing.
TEST_F(PointerHooksTest, AFingerLeavingItsColliderGetsExit) {
  using K = InputEvent::Kind;
  finger(K::PointerDown, 1, {1, 0});
  frame();
  EXPECT_EQ(front->over, 1);
  finger(K::PointerMove, 1, {1.2f, 0.2f});
  frame();
  EXPECT_EQ(front->exit, 0);
  finger(K::PointerMove, 1, {-1, 0});  // onto the back box, which it never pressed
  frame();
  EXPECT_EQ(front->exit, 1);
  EXPECT_EQ(back->over + back->exit + back->down, 0);
  EXPECT_EQ(front->drag, 2) << "still its finger's press";

  finger(K::PointerMove, 1, {1, 0});
  frame();
  EXPECT_EQ(front->over, 3);
  finger(K::PointerDown, 2, {-5, 0});
  frame();
  for (float x : {0.f, 1.f, 2.5f}) {  // the second finger sweeps across the held box
    finger(K::PointerMove, 2, {x, 0});
    frame();
  }
  EXPECT_EQ(front->exit, 1) << "another finger crossing it";
  EXPECT_EQ(side->exit, 1) << "the second finger left its own box";

  finger(K::PointerUp, 1, {1, 0});
  frame();
  EXPECT_EQ(front->presses, "dxux");
  finger(K::PointerUp, 2, {2.5f, 0});
  frame();
  EXPECT_EQ(side->presses, "dxu");
}

}  // namespace

// A still mouse over empty ground is not asked about again each frame, yet whatever the game
// brings under it there is hovered at once, with no step in between (time stands still): a
// collider made there, one moved there, one switched on there.
struct UnderStillPointer {
  const char* name;
  std::function<Touchable*(Engine&)> bring;  // puts a collider under (6, 3); returns its hooks
};

class StillPointer : public PointerHooksTest,
                     public ::testing::WithParamInterface<UnderStillPointer> {};

TEST_P(StillPointer, ACollidersComingUnderItIsHoveredAtOnce) {
  pointer(InputEvent::Kind::PointerMove, {6, 3});
  engine.time.timeScale = 0;
  frame();
  frame();
  Touchable* t = GetParam().bring(engine);
  ASSERT_NE(t, nullptr);
  frame();
  EXPECT_EQ(t->over, 1) << GetParam().name;
  engine.destroy(t->object);
  frame();
  frame();
  EXPECT_EQ(t->over, 1) << GetParam().name << ": nothing is hovered once it is gone";
}

INSTANTIATE_TEST_SUITE_P(Ways, StillPointer,
                         ::testing::Values(UnderStillPointer{"made there",
                                                             [](Engine& e) {
                                                               Object* o = e.createObject("New");
                                                               o->setPosition(6, 3);
                                                               o->add<BoxCollider>()->rebuild();
                                                               return o->add<Touchable>();
                                                             }},
                                           UnderStillPointer{"moved there",
                                                             [](Engine& e) {
                                                               Object* o = e.find("Side");
                                                               o->setPosition(6, 3);
                                                               return o->get<Touchable>();
                                                             }},
                                           UnderStillPointer{"switched on there",
                                                             [](Engine& e) {
                                                               Object* o = e.createObject("Off");
                                                               o->setActive(false);
                                                               o->setPosition(6, 3);
                                                               o->add<BoxCollider>();
                                                               auto* t = o->add<Touchable>();
                                                               e.frame(1.0f / 60);
                                                               o->setActive(true);
                                                               return t;
                                                             }}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });
