// The last level's props: the cover that shows the way back instead of loading, the darkness's
// glitches for any length of list, the pause-like sprite docking by a real drag and braking the
// falling signs, and the signs' fall and their touch.
#include <set>

#include "LastLevelFixture.h"
#include "levels/last/lastLevelCheck.h"

class lastLevelPropsTest : public LastLevelFixture {};

TEST_F(lastLevelPropsTest, TheCoverShowsPostFiveSecondsAfterItIsWholeAndLoadsNothing) {
  open();
  cover().state = LevelEndBg2::kFadingIn;
  cover().clr.a = 0;
  steps(62);
  EXPECT_EQ(cover().state, LevelEndBg2::kFadingIn);
  step();
  EXPECT_EQ(cover().state, LevelEndBg2::kIdle);
  EXPECT_EQ(cover().clr.a, 1);
  seconds(4.9f);
  EXPECT_FALSE(obj("Post")->activeSelf());
  seconds(0.2f);
  EXPECT_TRUE(obj("Post")->activeSelf());
  EXPECT_EQ(engine.askedScene(), -1);  // no scene asked for
}

// Enabling the darkness with a short list used to draw forever for a second entry that cannot
// differ from the first. Each list length: how many entries may blink, over half a minute.
TEST_F(lastLevelPropsTest, TheGlitchesEndTheirDrawsForAnyListAndSkipItsLastEntry) {
  struct Case {
    int entries;
    std::set<int> mayBlink;
    bool twoGlitches;
  };
  const Case cases[] = {
      {0, {}, false}, {1, {}, false}, {2, {0}, false}, {3, {0, 1}, true}, {5, {0, 1, 2, 3}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    ASSERT_TRUE(engine.loadSceneFromJson(R"({"objects": [{"name": "Dark", "active": false}]})"));
    kf::Object* dark = obj("Dark");
    auto* b = dark->add<onBlack>();
    std::vector<kf::Object*> lags;
    for (int i = 0; i < c.entries; ++i)
      lags.push_back(engine.createObject("lag" + std::to_string(i), dark));
    b->lags = lags;
    dark->setActive(true);  // returns: the draws end
    EXPECT_EQ(engine.isInvoking(b, "goLags"), c.twoGlitches);
    std::set<int> blinked;
    for (int f = 0; f < 30 * 60; ++f) {
      frame();
      for (int i = 0; i < c.entries; ++i)
        if (!lags[size_t(i)]->activeSelf()) blinked.insert(i);
      if (c.twoGlitches) {
        EXPECT_NE(b->i, b->ii);
      }
    }
    for (int i : blinked) EXPECT_TRUE(c.mayBlink.count(i)) << "entry " << i;
    if (c.entries >= 3) {
      EXPECT_GE(blinked.size(), 2u);
    }
    // Switched off mid-blink, nothing stays hidden.
    dark->setActive(false);
    for (kf::Object* l : lags) EXPECT_TRUE(l->activeSelf());
  }
}

TEST_F(lastLevelPropsTest, BeforeTheLightTheSpriteTakesNoPressAndNoDrag) {
  open();
  rescue();
  obj("Light")->setActive(true);  // shown early: still dead to the finger
  frame();
  const kf::Vec3 was = obj("Light/BagPause")->position();
  bag().onPointerDown({});
  EXPECT_EQ(at<kf::SpriteRenderer>("Light/BagPause")->color.r, 1);
  bag().onPointerDrag({{}, {0, 0}, 0});
  EXPECT_EQ(obj("Light/BagPause")->position().x, was.x);
}

TEST_F(lastLevelPropsTest, DraggedOntoTheSlotItDocksBlinksAndSetsTheSignsFalling) {
  open();
  lit();
  // A real drag: the finger goes down on it and moves to the slot.
  const kf::Vec3 slot = obj("Light/iresume")->position();
  const kf::Vec3 from = obj("Light/BagPause")->position();
  kf::Camera* cam = engine.mainCamera();
  auto finger = [&](kf::InputEvent::Kind k, kf::Vec3 at) {
    kf::InputEvent e;
    e.kind = k;
    e.id = 1;
    e.pos = cam->worldToScreen({at.x, at.y});
    engine.input.push(e);
    frame();
  };
  finger(kf::InputEvent::Kind::PointerDown, from);
  for (int i = 1; i <= 30; ++i)
    finger(kf::InputEvent::Kind::PointerMove, from + (slot - from) * (float(i) / 30));
  finger(kf::InputEvent::Kind::PointerUp, slot);
  EXPECT_TRUE(bag().flag);
  EXPECT_FALSE(mover("Mus").isActiveAndEnabled());
  seconds(3.1f);
  EXPECT_EQ(bag().t, bagPauseScr::kBlinks);
  EXPECT_TRUE(bag().flag2);
  frames(101);
  EXPECT_FALSE(obj("Light/iresume")->activeSelf());
  EXPECT_TRUE(mover("Mus").isActiveAndEnabled());
  EXPECT_TRUE(mover("Sou").isActiveAndEnabled());
}

TEST_F(lastLevelPropsTest, HeldTheSpriteStopsTheSignsOnlyOnceItHasBlinked) {
  open();
  lit();
  bag().t = 5;
  bag().onPointerDown({});
  EXPECT_EQ(mover("Mus").speed, -0.15f);
  bag().onPointerUp({});
  bag().t = 0;
  dockAndFall();
  const float y = obj("Light/Falling/Mus")->localPosition().y;
  bag().onPointerDown({});
  steps(10);
  EXPECT_EQ(obj("Light/Falling/Mus")->localPosition().y, y);
  bag().onPointerUp({});
  steps(1);
  EXPECT_LT(obj("Light/Falling/Mus")->localPosition().y, y);
}

// Held while the slot was still fading, the brake used to become the speed the signs resumed
// with, and they never fell again.
TEST_F(lastLevelPropsTest, ABrakeHeldBeforeTheFirstFallLetsThemFallOnceLetGo) {
  open();
  lit();
  bag().onTriggerEnter(at<kf::BoxCollider>("Light/iresume"));
  seconds(3.1f);
  ASSERT_TRUE(bag().flag2);
  bag().onPointerDown({});  // the slot is still fading: the signs have not started
  frames(110);
  ASSERT_TRUE(mover("Mus").isActiveAndEnabled());
  const float y = obj("Light/Falling/Mus")->localPosition().y;
  steps(5);
  EXPECT_EQ(obj("Light/Falling/Mus")->localPosition().y, y);
  bag().onPointerUp({});
  steps(5);
  EXPECT_NEAR(obj("Light/Falling/Mus")->localPosition().y, y - 0.75f, 1e-3);
}

TEST_F(lastLevelPropsTest, TheSignsWrapToTheTopAndTheirTouchPutsTheTwoBack) {
  open();
  falling();
  someStuffmove& m = mover("Mus");
  m.vec.y = m.min + 0.1f;
  steps(1);
  EXPECT_EQ(obj("Light/Falling/Mus")->localPosition().y, m.max);
  obj("Player")->setPosition({-5, -1.8f, 0});
  m.onTriggerEnter(at<kf::BoxCollider>("Girl"));
  EXPECT_EQ(obj("Player")->position().x, 3);
  EXPECT_EQ(obj("Girl")->position().x, 4);
  // Stopped, the touch still counts.
  m.stop();
  obj("Player")->setPosition({-5, -1.8f, 0});
  m.onTriggerEnter(heroCollider());
  EXPECT_EQ(obj("Player")->position().x, 3);
}

TEST_F(lastLevelPropsTest, TheContentCheckAsksForThreeGlitchesAndABodyForTheSprite) {
  kf::Scene scene;
  auto add = [&](const char* name, kf::Object* parent = nullptr) {
    scene.owned.push_back(std::make_unique<kf::Object>());
    kf::Object* o = scene.owned.back().get();
    o->name = name;
    if (parent) o->setParent(parent, false);
    return o;
  };
  kf::Object* dark = add("Dark");
  auto* b = dark->add<onBlack>();
  b->lags = {add("a"), add("b")};
  kf::Object* sprite = add("Sprite");
  sprite->add<bagPauseScr>();
  add("iresume");
  std::vector<std::string> errors;
  checkLastLevelScene("x.json", 11, scene, errors);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("x.json: Dark: onBlack.lags: 2 entries"), std::string::npos);
  EXPECT_NE(errors[1].find("x.json: Sprite: bagPauseScr"), std::string::npos);
  b->lags.push_back(add("c"));
  sprite->add<kf::Rigidbody>()->type = kf::BodyType::Dynamic;
  errors.clear();
  checkLastLevelScene("x.json", 11, scene, errors);
  EXPECT_TRUE(errors.empty());
}
