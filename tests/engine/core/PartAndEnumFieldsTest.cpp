// Fields that live in a part a class holds by value, and enumerations written as texts: a scene
// file, a script and a copy must see them exactly as plain fields of the class.
#include <gtest/gtest.h>

#include "engine/core/EnumField.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"

using namespace kf;

namespace {

enum class Mood { Calm, Cross };
// The order of this table is the order in which the error message lists the choices.
constexpr EnumName<Mood> kMoods[] = {{"calm", Mood::Calm}, {"cross", Mood::Cross}};

// A plain struct with no registration of its own; its members become visible through the class
// that holds it.
struct Legs {
  Object* foot = nullptr;
  float speed = 1;
};

class Walker : public Behaviour {
 public:
  Legs legs;
  Mood mood = Mood::Calm;
};

}  // namespace

// The first member pointer picks the part inside the component, the second the member inside that
// part. A scene file therefore writes foot and speed directly on the component, with no nesting.
KF_REGISTER(Walker) {
  c.field("foot", &Walker::legs, &Legs::foot);
  c.field("speed", &Walker::legs, &Legs::speed);
  enumField(c, "mood", &Walker::mood, kMoods);
}

TEST(PartFields, LoadReadWriteAndFollowACopy) {
  Engine engine;
  // The foot is given as a path from the scene's root to a child that appears later in the text,
  // so the reference has to be resolved after the objects exist.
  ASSERT_TRUE(engine.loadSceneFromJson(R"({"objects": [
    {"name": "W", "components": [{"type": "Walker", "foot": "W/Foot", "speed": 3, "mood": "cross"}],
     "children": [{"name": "Foot"}]}]})"));
  Object* w = engine.find("W");
  auto* walker = w->get<Walker>();
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(walker->legs.foot, engine.find("W/Foot"));
  EXPECT_EQ(walker->legs.speed, 3);
  EXPECT_EQ(walker->mood, Mood::Cross);

  const FieldInfo* speed = walker->info->field("speed");
  // Stops the test before a null field or accessor is called.
  ASSERT_TRUE(speed && speed->get && speed->set);
  speed->set(walker, Value(5.0));
  EXPECT_EQ(walker->legs.speed, 5);
  // Numbers travel as doubles through the accessors although the member is a float.
  EXPECT_EQ(std::get<double>(speed->get(walker)), 5);
  EXPECT_EQ(std::get<std::string>(walker->info->field("mood")->get(walker)), "cross");

  // A copy's part points into the copy, not back at the original.
  Object* copy = engine.instantiate(w);
  auto* copied = copy->get<Walker>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->legs.foot, copy->find("Foot"));
  // The copy takes the live value 5 set through the accessor, not the 3 from the scene text.
  EXPECT_EQ(copied->legs.speed, 5);
}

TEST(EnumFields, ABadTextNamesEveryChoice) {
  struct Case {
    const char* value;
    const char* expected;
  };
  // Each value is pasted into the scene as raw JSON, so the quotes around sulky make it a text
  // while 1 stays a number. Only a text is quoted back in the message.
  const Case cases[] = {
      {R"("sulky")", R"(W: Walker.mood: expected "calm" or "cross", not "sulky")"},
      {"1", R"(W: Walker.mood: expected "calm" or "cross")"},
  };
  for (const Case& c : cases) {
    Engine engine;
    std::vector<std::string> errors;
    log::setSink([&](log::Level l, const std::string& s) {
      if (l == log::Level::Error) errors.push_back(s);
    });
    const std::string json = std::string(R"({"objects": [{"name": "W", "components": [)") +
                             R"({"type": "Walker", "mood": )" + c.value + "}]}]}";
    EXPECT_FALSE(engine.loadSceneFromJson(json, "scenes/bad.json"));
    // Removed before the ASSERT below, which could leave the function while the sink still refers
    // to the local vector.
    log::setSink(nullptr);
    ASSERT_EQ(errors.size(), 1u) << c.value;
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
  }
}

TEST(EnumFields, TheEnginesOwnEnumerationsReadBackTheirNames) {
  Engine engine;
  ASSERT_TRUE(engine.loadSceneFromJson(R"({"objects": [
    {"name": "B", "components": [{"type": "Rigidbody", "bodyType": "kinematic"},
                                 {"type": "TextMesh", "align": "right"}]}]})"));
  Object* b = engine.find("B");
  // Held as base pointers, since the lookup by field name needs only the class info of the
  // component.
  Component* rb = b->get<Rigidbody>();
  Component* text = b->get<TextMesh>();
  EXPECT_EQ(std::get<std::string>(rb->info->field("bodyType")->get(rb)), "kinematic");
  EXPECT_EQ(std::get<std::string>(text->info->field("align")->get(text)), "right");
}
