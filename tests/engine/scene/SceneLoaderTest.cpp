// A bad scene file must say which file, which object and which field.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"

using namespace kf;

namespace {

// Has a field of each kind whose errors are checked: a reference to an object, one to a component,
// a list and a plain number.
class Holder : public Behaviour {
 public:
  Object* target = nullptr;
  // A scene writes this as the path of an object, and the field's type selects the component on
  // it. An object without that component is an error of its own.
  SpriteRenderer* renderer = nullptr;
  std::vector<int> ids;
  float speed = 0;
};

}  // namespace

// A key that is not in this table is refused, which is how the misspelt "sped" is caught.
KF_REGISTER(Holder) {
  c.field("target", &Holder::target);
  c.field("renderer", &Holder::renderer);
  c.field("ids", &Holder::ids);
  c.field("speed", &Holder::speed);
}

namespace {

// Each scene has one mistake, so the message can be tied to it.
struct Case {
  const char* json;
  const char* expected;  // a part of the one error
};

// Holds no state: each case makes its own engine, and nothing from one bad file reaches the next.
class SceneLoaderTest : public ::testing::TestWithParam<Case> {};

TEST_P(SceneLoaderTest, NamesTheObjectAndTheField) {
  Engine engine;
  std::vector<std::string> errors;
  log::setSink([&](log::Level l, const std::string& s) {
    if (l == log::Level::Error) errors.push_back(s);
  });
  // The text comes from memory; the path is passed along so that messages have a file to name.
  EXPECT_FALSE(engine.loadSceneFromJson(GetParam().json, "scenes/bad.json"));
  // Taken off before the checks, because a failing ASSERT leaves the function at once and the sink
  // refers to the local list.
  log::setSink(nullptr);
  // Exactly one: a single mistake must not set off further errors that would hide it.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("scenes/bad.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().expected), std::string::npos) << errors[0];
}

// The text before the field says where: "A/B" is the path of a nested object, "?" stands for one
// without a usable name and "(file)" for a mistake outside any named object. Numbers fail at
// different stages: 1e400 is too large for a double, so the JSON itself is refused; 1e39 fits a
// double but not a float; 2e5 fits both and fails the range of a position. 18446744073709551615 is
// 2^64 - 1, which must not wrap to a small value in a sorting order.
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
             "A: include: cannot read no/such.json"},
        // Values of the wrong type or out of every sane range.
        Case{R"({"objects": [{"name": 5}]})", "?: name: expected a text"},
        Case{R"({"objects": [{"name": "A", "position": [1e400, 0]}]})", "not valid JSON"},
        Case{R"({"objects": [{"name": "A", "position": [1e39, 0]}]})",
             "A: position: 1e+39 is too large a number"},
        Case{R"({"objects": [{"name": "A", "position": [2e5, 0]}]})",
             "A: position: 200000 is out of range (from -100000 to 100000)"},
        Case{R"({"objects": [{"name": "A", "scale": 1e30}]})", "A: scale: 1e+30 is out of range"},
        Case{R"({"objects": [{"name": "A", "tag": 3}]})", "A: tag: expected a text"},
        Case{R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody", "mass": 1e39}]}]})",
             "A: Rigidbody.mass: 1e+39 is out of range (above 0 to 1e+06)"},
        Case{R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody", "mass": 0}]}]})",
             "A: Rigidbody.mass: 0 is out of range (above 0"},
        Case{
            R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody", "gravityScale": 1e30}]}]})",
            "A: Rigidbody.gravityScale: 1e+30 is out of range"},
        Case{
            R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "size": [-1, 1]}]}]})",
            "A: BoxCollider.size: -1 is out of range (from 0 to 10000)"},
        Case{
            R"({"objects": [{"name": "A", "components": [{"type": "CircleCollider", "radius": 1e20}]}]})",
            "A: CircleCollider.radius: 1e+20 is out of range"},
        Case{
            R"({"objects": [{"name": "A", "components": [{"type": "PolygonCollider", "points": [[0, 0], [1, 0], [0, 1e9]]}]}]})",
            "A: PolygonCollider.points: 1e+09 is out of range"},
        Case{
            R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sortingOrder": 8.9e89}]}]})",
            "A: SpriteRenderer.sortingOrder: 8.9e+89 is out of range (whole numbers"},
        Case{
            R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sortingOrder": 1e300}]}]})",
            "A: SpriteRenderer.sortingOrder: 1e+300 is out of range (whole numbers"},
        Case{
            R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sortingOrder": 18446744073709551615}]}]})",
            "A: SpriteRenderer.sortingOrder: 18446744073709551615 is out of range"},
        Case{
            R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sortingOrder": 2.5}]}]})",
            "A: SpriteRenderer.sortingOrder: expected a whole number, found 2.5"},
        Case{
            R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "tiling": [1e9, 1]}]}]})",
            "A: SpriteRenderer.tiling: 1e+09 is out of range"},
        Case{
            R"({"objects": [{"name": "A", "components": [{"type": "Animator", "states": [{"name": "walk", "frames": [], "fps": 8.9e89}]}]}]})",
            "A: Animator.states: walk.fps: 8.9e+89 is out of range"},
        Case{
            R"({"objects": [{"name": "A", "components": [{"type": "Animator", "states": [{"name": 4, "frames": []}]}]}]})",
            "A: Animator.states: expected a text"},
        Case{
            R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [{"target": "A", "call": "Holder.x", "arg": 1e300}]}]}]})",
            "A: Button.onClick: [0]: 1e+300 is too large a number"},
        // Paths that leave the content folder.
        Case{
            R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "../../etc/passwd"}]}]})",
            "A: SpriteRenderer.sprite: picture \"../../etc/passwd\" is a path with '..' in it"},
        Case{
            R"({"objects": [{"name": "A", "components": [{"type": "UiImage", "sprite": "/etc/passwd"}]}]})",
            "A: UiImage.sprite: picture \"/etc/passwd\" is an absolute path"},
        Case{
            R"({"objects": [{"name": "A", "components": [{"type": "Animator", "states": [{"name": "w", "frames": ["art/../../x.svg"]}]}]}]})",
            "A: Animator.states: w.picture \"art/../../x.svg\" is a path with '..'"},
        Case{R"({"objects": [{"name": "A", "children": [{"include": "/dev/zero"}]}]})",
             "A: include: cannot read /dev/zero: \"/dev/zero\" is an absolute path"},
        Case{R"({"objects": [{"include": "../../../etc/passwd"}]})",
             "(file): include: cannot read ../../../etc/passwd: \"../../../etc/passwd\" is a path "
             "with '..' in it"}));

// Checks both sides of the limit with one sink, so the count at the end also shows that the text
// which fits logged nothing.
TEST(SceneLoader, ATextLongerThanTheLimitIsRefused) {
  Engine engine;
  std::vector<std::string> errors;
  log::setSink([&](log::Level l, const std::string& s) {
    if (l == log::Level::Error) errors.push_back(s);
  });
  // Twenty times the limit of 10000 given in the message.
  std::string text(200000, 'x');
  EXPECT_FALSE(engine.loadSceneFromJson(
      R"({"objects": [{"name": "A", "components": [{"type": "TextMesh", "text": ")" + text +
          R"("}]}]})",
      "scenes/long.json"));
  // Exactly the limit, which is still allowed.
  std::string fits(kMaxTextChars, 'x');
  EXPECT_TRUE(engine.loadSceneFromJson(
      R"({"objects": [{"name": "A", "components": [{"type": "TextMesh", "text": ")" + fits +
          R"("}]}]})",
      "scenes/fits.json"));
  log::setSink(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("scenes/long.json: A: TextMesh.text: a text of 200000 characters, "
                           "more than 10000"),
            std::string::npos)
      << errors[0];
}

// References can be resolved only once the whole tree is built: A comes before Room in the file,
// and the lamp is in another file altogether.
TEST(SceneLoader, ReferencesMayPointForwardAndIntoIncludedFiles) {
  Engine engine;
  engine.build.contentDir = KF_FIXTURE_DIR;
  // Both fields get the same path; one receives the object and the other its SpriteRenderer.
  ASSERT_TRUE(engine.loadSceneFromJson(R"({"objects": [
    {"name": "A", "components": [{"type": "Holder", "target": "Room/Lamp", "renderer": "Room/Lamp"}]},
    {"name": "Room", "children": [{"include": "engine/lamp.json"}]}
  ]})"));
  auto* h = engine.find("A")->get<Holder>();
  // Stops here on a reference left empty, since the next lines go through it.
  ASSERT_NE(h->target, nullptr);
  // Objects of an included file sit directly under the one that includes them, with no level for
  // the file in their path.
  EXPECT_EQ(h->target->path(), "Room/Lamp");
  EXPECT_EQ(h->renderer, h->target->get<SpriteRenderer>());
}

}  // namespace
