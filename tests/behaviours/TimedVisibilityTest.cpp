// Objects that blink or hide themselves on game time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "behaviours/Visibility.h"
#include "engine/runtime/Engine.h"
#include "tests/core/GameFixture.h"

namespace {

class TimedTest : public GameFixture {
 protected:
  void load(const std::string& json) { ASSERT_TRUE(engine.loadSceneFromJson(json)); }
  // Steps whole frames until game time reaches t; the 1e-4 slack keeps rounding in the summed time
  // from costing an extra frame.
  void runUntil(float t) {
    while (engine.time.time < t - 1e-4f) frame();
  }
};

TEST_F(TimedTest, TimerBlinksItsObjectFromOneTimerAfterCreation) {
  load(R"({"objects": [
    {"name": "Go"},
    {"name": "Timer", "components": [{"type": "TimerSetGO", "go": "Go", "timer": 1}]}]})");
  kf::Object* go = engine.scenes().front()->roots[0];
  std::vector<bool> seen;
  // With a timer of 1 the object flips near 1, 2 and 3, so the samples sit 0.1 either side of a
  // flip.
  for (float t : {0.9f, 1.1f, 1.9f, 2.1f, 3.1f}) {
    runUntil(t);
    seen.push_back(go->activeSelf());
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, false, false, true, false}));
}

TEST_F(TimedTest, EachEnableOfANoticeRestartsItsWait) {
  load(R"({"objects": [{"name": "Notice", "components": [{"type": "disableScr", "time": 1}]}]})");
  kf::Object* notice = engine.find("Notice");

  runUntil(3);
  EXPECT_TRUE(notice->activeSelf());  // shown at game time 0: stays until shown again

  notice->setActive(false);
  notice->setActive(true);
  // Shown at 3, the notice would go at 4; showing it again at 3.5 moves that to 4.5. Still being
  // there at 4.4 proves the first wait was dropped, not merely left running.
  runUntil(3.5f);
  notice->setActive(false);
  notice->setActive(true);  // restarts the wait at 3.5
  runUntil(4.4f);
  EXPECT_TRUE(notice->activeSelf());
  runUntil(4.55f);
  EXPECT_FALSE(notice->activeSelf());
}

TEST_F(TimedTest, ASlowNoticeFadesOverAHundredFramesAndStartsOverWhenShownAgain) {
  load(R"({"objects": [{"name": "Notice", "active": false, "components": [
      {"type": "UiImage", "color": [0.2, 0.4, 0.6, 1]},
      {"type": "UiText", "color": [0, 0, 0, 1]},
      {"type": "disableScr", "time": 0.5, "slow": true, "text": "Notice"}]}]})");
  kf::Object* notice = engine.scenes().front()->roots[0];
  const kf::UiImage* image = notice->get<kf::UiImage>();
  const kf::UiText* text = notice->get<kf::UiText>();
  runUntil(1);
  notice->setActive(true);
  // Showing it turns the black text white, while the image keeps its own red, green and blue.
  EXPECT_EQ(text->color, (kf::Color{1, 1, 1, 1}));

  runUntil(1.5f);
  // The wait from 1 ends at 1.5, then each frame takes about 0.01 of opacity: 50 frames leave
  // half, give or take three frames.
  for (int f = 0; f < 50; ++f) frame();
  EXPECT_NEAR(image->color.a, 0.5f, 0.03f);
  EXPECT_FLOAT_EQ(image->color.r, 0.2f);
  EXPECT_NEAR(text->color.a, image->color.a, 1e-6f);

  notice->setActive(false);
  notice->setActive(true);
  EXPECT_FLOAT_EQ(image->color.a, 1);

  const float shownAt = engine.time.time;
  int frames = 0;
  // Counts only frames after the half-second wait, so the total is the fade alone; the cap of 400
  // ends the loop if the notice never hides.
  while (notice->activeSelf() && frames < 400) {
    frame();
    if (engine.time.time - shownAt >= 0.5f) ++frames;
  }
  EXPECT_NEAR(frames, 100, 2);
  EXPECT_FALSE(notice->activeSelf());
}

}  // namespace
