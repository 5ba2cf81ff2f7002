// A bad scene file must say which file, which object and which field.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"

using namespace kf;

namespace {

class Holder : public Behaviour {
 public:
  Object* target = nullptr;
  SpriteRenderer* renderer = nullptr;
  std::vector<int> ids;
  float speed = 0;
};

}  // namespace

KF_REGISTER(Holder) {
  c.field("target", &Holder::target);
  c.field("renderer", &Holder::renderer);
  c.field("ids", &Holder::ids);
  c.field("speed", &Holder::speed);
}

namespace {

struct Case {
  const char* json;
  const char* expected;  // a part of the one error
};

class SceneLoaderTest : public ::testing::TestWithParam<Case> {};

TEST_P(SceneLoaderTest, NamesTheObjectAndTheField) {
  Engine engine;
  std::vector<std::string> errors;
  log::setSink([&](log::Level l, const std::string& s) {
    if (l == log::Level::Error) errors.push_back(s);
  });
  EXPECT_FALSE(engine.loadSceneFromJson(GetParam().json, "scenes/bad.json"));
  log::setSink(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("scenes/bad.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().expected), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, SceneLoaderTest,
    ::testing::Values(
        Case{R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
             "A: components: unknown component type \"Nope\""},
        Case{
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Holder", "sped": 1}]}]}]})",
            "A/B: Holder.sped: no such field"},
        Case{R"({"objects": [{"name": "A", "components": [{"type": "Holder", "speed": "fast"}]}]})",
             "A: Holder.speed: expected a number"},
        Case{
            R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": "A/Missing"}]}]})",
            "A: Holder.target: no object \"A/Missing\""},
        Case{
            R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Holder", "renderer": "A"}]}]})",
            "B: Holder.renderer: object A has no SpriteRenderer component"},
        Case{R"({"objects": [{"name": "A", "components": [{"type": "Holder", "ids": [1, "x"]}]}]})",
             "A: Holder.ids: [1]: expected a whole number"},
        Case{R"({"objects": [{"name": "A", "positon": [1, 2]}]})", "A: positon: unknown key"},
        Case{R"({"objects": [{"name": "A", "children": [{"include": "no/such.json"}]}]})",
             "A: include: cannot read no/such.json"}));

TEST(SceneLoader, ReferencesMayPointForwardAndIntoIncludedFiles) {
  Engine engine;
  engine.build.contentDir = KF_FIXTURE_DIR;
  ASSERT_TRUE(engine.loadSceneFromJson(R"({"objects": [
    {"name": "A", "components": [{"type": "Holder", "target": "Room/Lamp", "renderer": "Room/Lamp"}]},
    {"name": "Room", "children": [{"include": "engine/lamp.json"}]}
  ]})"));
  auto* h = engine.find("A")->get<Holder>();
  ASSERT_NE(h->target, nullptr);
  EXPECT_EQ(h->target->path(), "Room/Lamp");
  EXPECT_EQ(h->renderer, h->target->get<SpriteRenderer>());
}

}  // namespace
