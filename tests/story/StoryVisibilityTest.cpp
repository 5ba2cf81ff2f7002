// Story objects that hide themselves on game time.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "story/StoryVisibility.h"

namespace {

TEST(StoryVisibility, HideTimeHidesStrictlyAfterItsTime) {
  kf::Engine engine;
  ASSERT_TRUE(engine.loadSceneFromJson(
      R"({"objects": [{"name": "Stop", "components": [{"type": "hideTime"}]}]})"));
  kf::Object* stop = engine.find("Stop");
  // Whole steps of 0.25 s so that game time lands exactly on 3.
  while (engine.time.time < 3.0f) engine.frame(0.25f);
  EXPECT_FLOAT_EQ(engine.time.time, 3.0f);
  EXPECT_TRUE(stop->activeSelf());
  engine.frame(0.25f);
  EXPECT_FALSE(stop->activeSelf());
}

}  // namespace
