// Frame counting of the animated button, the lamp's beams and its flipping figure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviours/Motion.h"
#include "behaviours/ScaleChange.h"
#include "behaviours/beamScr.h"
#include "behaviours/buttonAnim.h"
#include "engine/runtime/Engine.h"

namespace {

// Stands in for the menu's lamp gag.
class LampProbe : public kf::Behaviour {
 public:
  int changes = 0;
  void Change() { ++changes; }
};

}  // namespace

KF_REGISTER(LampProbe) { c.op("Change", &LampProbe::Change); }

namespace {

class VisualTest : public ::testing::Test {
 protected:
  void load(const std::string& json) { ASSERT_TRUE(engine.loadSceneFromJson(json)); }
  void frame() { engine.frame(1.0f / 60); }
  kf::Engine engine;
};

TEST_F(VisualTest, ButtonPicturesAndWordsCycleEveryFpsPlusOneFrames) {
  load(R"({"objects": [{"name": "B", "components": [
      {"type": "UiImage"}, {"type": "Button"},
      {"type": "buttonAnim", "sprites": ["a", "b", "c"], "text": ["x", "y"]}],
    "children": [{"name": "Word", "components": [{"type": "UiImage", "sprite": "w"}]}]}]})");
  const kf::UiImage* image = engine.find("B")->get<kf::UiImage>();
  const kf::UiImage* word = engine.find("B/Word")->get<kf::UiImage>();

  std::vector<std::string> pictures, words;
  std::vector<int> changedAt;
  std::string last;
  for (int f = 1; f <= 36; ++f) {
    frame();
    if (image->sprite.path != last) {
      changedAt.push_back(f);
      last = image->sprite.path;
      pictures.push_back(image->sprite.path);
      words.push_back(word->sprite.path);
    }
  }
  EXPECT_EQ(changedAt, (std::vector<int>{9, 18, 27, 36}));
  EXPECT_EQ(pictures, (std::vector<std::string>{"b", "c", "a", "b"}));
  EXPECT_EQ(words, (std::vector<std::string>{"y", "x", "y", "x"}));
}

TEST_F(VisualTest, ButtonPressTintsTheWordOnlyWhenThereIsOne) {
  load(R"({"objects": [
    {"name": "Plain", "components": [
      {"type": "UiImage"}, {"type": "Button"}, {"type": "buttonAnim", "sprites": ["a"], "text": ["x"]}]},
    {"name": "Worded", "components": [
      {"type": "UiImage"}, {"type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1]},
      {"type": "buttonAnim", "sprites": ["a"]}],
     "children": [{"name": "Word", "components": [{"type": "UiImage"}]}]}]})");
  frame();
  buttonAnim* plain = engine.find("Plain")->get<buttonAnim>();
  buttonAnim* worded = engine.find("Worded")->get<buttonAnim>();
  EXPECT_FALSE(plain->isText);
  EXPECT_EQ(plain->word, nullptr);

  plain->Down();
  worded->Down();
  EXPECT_EQ(engine.find("Plain")->localScale(), (kf::Vec3{1.1f, 1.1f, 1}));
  EXPECT_EQ(engine.find("Worded/Word")->get<kf::UiImage>()->color,
            (kf::Color{0.5f, 0.5f, 0.5f, 1}));
  worded->Up();
  EXPECT_EQ(engine.find("Worded")->localScale(), (kf::Vec3{1, 1, 1}));
  EXPECT_EQ(engine.find("Worded/Word")->get<kf::UiImage>()->color, (kf::Color{1, 1, 1, 1}));

  // Without words an empty word list never matters, however long it runs.
  for (int f = 0; f < 30; ++f) frame();
}

TEST_F(VisualTest, BeamsRedrawAndTheLightJittersUntilBlocked) {
  load(R"({"objects": [
    {"name": "Beam", "active": false},
    {"name": "Light"},
    {"name": "Lamp", "components": [{"type": "beamScr", "beams": ["Beam"], "light": "Light"}]}]})");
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
  for (int f = 0; f < 20; ++f) frame();
  EXPECT_FALSE(beam->activeSelf());
  EXPECT_EQ(light->localPosition().x, 34);

  lamp->Block(false);
  for (int f = 0; f < 7; ++f) frame();
  EXPECT_EQ(light->localPosition().x, 36);  // goes on from where it stood
  EXPECT_TRUE(beam->activeSelf());
}

TEST_F(VisualTest, TheFigureFlipsThreeTimesBeforeItCanSwitchTheLampOff) {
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
    EXPECT_EQ(lamp->changes, 1);
    EXPECT_EQ(figure->get<ScaleChange>()->count, 0);
  }
}

TEST_F(VisualTest, OpacitySwingsBetweenTheRangeInEitherOrder) {
  for (const char* range : {"[0.2, 1]", "[1, 0.2]"}) {
    load(std::string(R"({"objects": [{"name": "S", "components": [
        {"type": "SpriteRenderer", "color": [1, 1, 1, 1]},
        {"type": "AlphaSwingScr", "alphaRange": )") +
         range + "}]}]}");
    const kf::SpriteRenderer* sprite = engine.find("S")->get<kf::SpriteRenderer>();
    // Down from opaque to 0.2, back up to 1 and down again, never leaving the range.
    std::vector<float> turns;
    float before = 1;
    bool down = true;
    for (int f = 0; f < 24; ++f) {
      frame();
      const float a = sprite->color.a;
      EXPECT_GE(a, 0.2f - 1e-4f) << range;
      EXPECT_LE(a, 1 + 1e-4f) << range;
      if (a != before && down != (a < before)) {
        turns.push_back(before);
        down = !down;
      }
      before = a;
    }
    ASSERT_EQ(turns.size(), 2u) << range;
    EXPECT_NEAR(turns[0], 0.2f, 1e-4f) << range;
    EXPECT_NEAR(turns[1], 1, 1e-4f) << range;
  }
}

TEST_F(VisualTest, AGlideThatArrivedStaysWhateverItsSpeed) {
  load(R"({"objects": [{"name": "M", "components": [
      {"type": "TransformPosMove", "vec": [1, 0, 0], "speed": 0.3}]}]})");
  kf::Object* m = engine.find("M");
  for (int f = 0; f < 3; ++f) frame();
  EXPECT_NEAR(m->localPosition().x, 0.9f, 1e-5f);
  frame();
  EXPECT_EQ(m->localPosition(), (kf::Vec3{1, 0, 0}));
  m->get<TransformPosMove>()->speed = -5;
  for (int f = 0; f < 3; ++f) frame();
  EXPECT_EQ(m->localPosition(), (kf::Vec3{1, 0, 0}));
}

}  // namespace
