// Frame counting and motion of the generic visual behaviours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviours/Appearance.h"
#include "behaviours/Motion.h"
#include "behaviours/buttonAnim.h"
#include "engine/runtime/Engine.h"
#include "tests/core/GameFixture.h"

namespace {

class VisualTest : public GameFixture {
 protected:
  void load(const std::string& json) { ASSERT_TRUE(engine.loadSceneFromJson(json)); }
};

TEST_F(VisualTest, ButtonPicturesAndWordsCycleEveryFpsPlusOneFrames) {
  // The scene sets no fps, so the nine-frame spacing expected below rests on the component's
  // default.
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
  // The first change already shows the second entry. Three pictures and two words wrap separately,
  // so "b" comes with "y" at frame 9 but with "x" at frame 36.
  EXPECT_EQ(pictures, (std::vector<std::string>{"b", "c", "a", "b"}));
  EXPECT_EQ(words, (std::vector<std::string>{"y", "x", "y", "x"}));
}

TEST_F(VisualTest, ButtonPressTintsTheWordOnlyWhenThereIsOne) {
  // The two buttons are opposites: Plain has a word list but no child to show it on, Worded has
  // the child but no list.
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

  // This press has to get through with word null; the scale still changes.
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

TEST_F(VisualTest, OpacitySwingsBetweenTheRangeInEitherOrder) {
  for (const char* range : {"[0.2, 1]", "[1, 0.2]"}) {
    load(std::string(R"({"objects": [{"name": "S", "components": [
        {"type": "SpriteRenderer", "color": [1, 1, 1, 1]},
        {"type": "AlphaSwingScr", "alphaRange": )") +
         range + "}]}]}");
    const kf::SpriteRenderer* sprite = engine.find("S")->get<kf::SpriteRenderer>();
    // Down from opaque to 0.2, back up to 1 and down again, never leaving the range.
    std::vector<float> turns;
    // Both starting values match the opaque sprite, which has to fade first; otherwise a false
    // turn would be recorded.
    float before = 1;
    bool down = true;
    for (int f = 0; f < 24; ++f) {
      frame();
      const float a = sprite->color.a;
      EXPECT_GE(a, 0.2f - 1e-4f) << range;
      EXPECT_LE(a, 1 + 1e-4f) << range;
      // A frame without change is no turn, so a pause at either end is not counted.
      if (a != before && down != (a < before)) {
        // The value before the reversal is the extreme that was reached.
        turns.push_back(before);
        down = !down;
      }
      before = a;
    }
    // Stops here on a wrong count, since the lines below index both turns.
    ASSERT_EQ(turns.size(), 2u) << range;
    EXPECT_NEAR(turns[0], 0.2f, 1e-4f) << range;
    EXPECT_NEAR(turns[1], 1, 1e-4f) << range;
  }
}

TEST_F(VisualTest, AGlideThatArrivedStaysWhateverItsSpeed) {
  load(R"({"objects": [{"name": "M", "components": [
      {"type": "TransformPosMove", "vec": [1, 0, 0], "speed": 0.3}]}]})");
  kf::Object* m = engine.find("M");
  // The speed is per frame here: three steps of 0.3 give 0.9, and the fourth is cut to land on 1
  // instead of 1.2.
  for (int f = 0; f < 3; ++f) frame();
  EXPECT_NEAR(m->localPosition().x, 0.9f, 1e-5f);
  frame();
  EXPECT_EQ(m->localPosition(), (kf::Vec3{1, 0, 0}));
  // A negative speed would carry the object away from its target if arrival did not end the
  // motion.
  m->get<TransformPosMove>()->speed = -5;
  for (int f = 0; f < 3; ++f) frame();
  EXPECT_EQ(m->localPosition(), (kf::Vec3{1, 0, 0}));
}

}  // namespace

namespace {

// A caption of half width 3 at x 10 under a camera 16 units wide that moves along: whole and
// shown while it lies inside by more than the fade band (and a frame's lag), fading over the
// band, gone before an end reaches the edge; an opacity set by other code is kept as its own.
TEST_F(VisualTest, EdgeFadeHidesACaptionBeforeTheEdgeCutsIt) {
  engine.platform().setScreenSize({1280, 720});
  load(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Caption", "position": [10, 0], "components": [
        {"type": "TextMesh", "text": "HELLO", "color": [1, 1, 1, 0.8]},
        {"type": "edgeFade", "halfWidth": 3, "band": 1}]}]})");
  kf::Camera* cam = engine.find("Cam")->get<kf::Camera>();
  cam->showWidth(16);
  kf::TextMesh* text = engine.find("Caption")->get<kf::TextMesh>();
  struct Case {
    float camX, alpha;
  };
  // The caption spans 7 to 13; the view camX - 8 to camX + 8, less 0.25 of lag.
  const Case cases[] = {{10, 0.8f},    {13.75f, 0.8f}, {14.25f, 0.4f}, {14.75f, 0}, {20, 0},
                        {6.25f, 0.8f}, {5.75f, 0.4f},  {5.25f, 0},     {-10, 0}};
  for (const Case& c : cases) {
    cam->object->setPosition({c.camX, 0, -10});
    frame();
    EXPECT_NEAR(text->color.a, c.alpha, 1e-4f) << "camera at " << c.camX;
  }
  cam->object->setPosition({10, 0, -10});
  text->color.a = 0.5f;  // the room dims it
  frame();
  EXPECT_NEAR(text->color.a, 0.5f, 1e-4f);
  cam->object->setPosition({14.25f, 0, -10});
  frame();
  EXPECT_NEAR(text->color.a, 0.25f, 1e-4f);
}

}  // namespace
