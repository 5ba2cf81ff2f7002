// Frame counting of the menu lamp's beams and its flipping figure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "menu/ScaleChange.h"
#include "menu/beamScr.h"
#include "tests/core/GameFixture.h"

namespace {

// Stands in for the menu's lamp gag.
class LampProbe : public kf::Behaviour {
 public:
  int changes = 0;
  void Change() { ++changes; }
};

}  // namespace

// Stands outside the unnamed namespace, which is closed before it and opened again after it. The
// registration lets a scene name LampProbe as a component type and makes Change callable by name.
KF_REGISTER(LampProbe) { c.op("Change", &LampProbe::Change); }

namespace {

class LampPartsTest : public GameFixture {
 protected:
  void load(const std::string& json) { ASSERT_TRUE(engine.loadSceneFromJson(json)); }
};

TEST_F(LampPartsTest, BeamsRedrawAndTheLightJittersUntilBlocked) {
  load(R"({"objects": [
    {"name": "Beam", "active": false},
    {"name": "Light"},
    {"name": "Lamp", "components": [{"type": "beamScr", "beams": ["Beam"], "light": "Light"}]}]})");
  // The beam starts inactive and is taken by its place in the scene, so it has to stay the first
  // object in the JSON.
  kf::Object* beam = engine.scenes().front()->roots[0];
  kf::Object* light = engine.find("Light");
  beamScr* lamp = engine.find("Lamp")->get<beamScr>();

  std::vector<float> xs;
  std::vector<int> movedAt;
  float lastX = 0;
  for (int f = 1; f <= 35; ++f) {
    frame();
    if (f == 9) {
      EXPECT_TRUE(beam->activeSelf());  // a single beam is drawn at every redraw
    }
    // Notes only the frames on which the light moved. It moves every 7 frames through 34, 36, 33
    // and 38 and then starts again, so 35 frames give five moves and end on 34.
    if (light->localPosition().x != lastX) {
      lastX = light->localPosition().x;
      xs.push_back(lastX);
      movedAt.push_back(f);
    }
  }
  EXPECT_EQ(xs, (std::vector<float>{34, 36, 33, 38, 34}));
  EXPECT_EQ(movedAt, (std::vector<int>{7, 14, 21, 28, 35}));
  EXPECT_EQ(light->localPosition().y, 246);

  lamp->Block(true);
  EXPECT_FALSE(beam->activeSelf());
  // Twenty frames would hold two more moves if the lamp were still running.
  for (int f = 0; f < 20; ++f) frame();
  EXPECT_FALSE(beam->activeSelf());
  EXPECT_EQ(light->localPosition().x, 34);

  lamp->Block(false);
  // Frame 35 was itself a move, so a full 7 frames pass before the next. It is 36, the one after
  // 34: blocking held the place in the cycle and did not restart it.
  for (int f = 0; f < 7; ++f) frame();
  EXPECT_EQ(light->localPosition().x, 36);  // goes on from where it stood
  EXPECT_TRUE(beam->activeSelf());
}

// Several seeds are tried because the number of flips after the third depends on chance, while
// their timing does not: the first comes on frame 6 and the others 11 frames apart, so 17 and 28.
TEST_F(LampPartsTest, TheFigureFlipsThreeTimesBeforeItCanSwitchTheLampOff) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    engine.device.seed(seed);
    load(R"({"objects": [
      {"name": "Lamp", "components": [{"type": "LampProbe"}]},
      {"name": "Figure", "components": [{"type": "ScaleChange", "menuEE": "Lamp"}]}]})");
    kf::Object* figure = engine.find("Figure");
    const LampProbe* lamp = engine.find("Lamp")->get<LampProbe>();

    std::vector<int> flips;
    float sx = 1;
    int f = 0;
    // The cap of 400 frames ends the loop if the figure never hides; the check on activeSelf below
    // then fails.
    while (figure->activeSelf() && f < 400) {
      frame();
      ++f;
      if (figure->localScale().x != sx) {
        sx = figure->localScale().x;
        flips.push_back(f);
      }
    }
    ASSERT_GE(flips.size(), 3u) << "seed " << seed;
    EXPECT_EQ(flips[0], 6);
    EXPECT_EQ(flips[1], 17);
    EXPECT_EQ(flips[2], 28);
    for (size_t n = 1; n < flips.size(); ++n) EXPECT_EQ(flips[n] - flips[n - 1], 11);
    EXPECT_FALSE(figure->activeSelf());
    // The lamp must be told exactly once, and the figure's count must be back at 0 for its next
    // showing.
    EXPECT_EQ(lamp->changes, 1);
    EXPECT_EQ(figure->get<ScaleChange>()->count, 0);
  }
}

}  // namespace
