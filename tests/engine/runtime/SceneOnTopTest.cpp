// Scenes loaded on top of the running one (a pause overlay) and closed again: they come and go at
// the end of the frame, and the scene below never notices: its objects, bodies, delayed calls and
// the time scale run on. A closed scene's objects stay readable as dead, so a finger still held on
// one of its buttons, or a pointer kept to it, finds no freed memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"

using namespace kf;

namespace {

// Points at the running test's events, and is null between tests; note() drops what comes then.
std::vector<std::string>* gEvents = nullptr;

// Records its hooks, prefixed with its `label`.
class LayerProbe : public Behaviour {
 public:
  std::string label;
  // Tells whether a delayed call ran even when the probe's scene is closed, since the object stays
  // readable.
  int calls = 0;
  void note(const std::string& what) {
    if (gEvents) gEvents->push_back(label + "." + what);
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onTriggerEnter(Collider*) override { note("enter"); }
  void onTriggerExit(Collider*) override { note("exit"); }
  void ping() {
    ++calls;
    note("ping");
  }
};

}  // namespace

// "label" is what the scene files set and "ping" what invoke() asks for by name.
KF_REGISTER(LayerProbe) {
  c.field("label", &LayerProbe::label);
  c.op("ping", &LayerProbe::ping);
}

namespace {

// Starts each test with one running scene whose start-up events are already thrown away. The
// overlay can be loaded by name from there, and errors logged during the test are gathered for it
// to count.
class SceneOnTopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gEvents = &events;
    // With this size the touches at (800, 450) land in the middle of the screen, where the
    // overlay's button is.
    engine.platform().setScreenSize({1600, 900});
    engine.build.contentDir = KF_FIXTURE_DIR;
    engine.build.scenes = {"engine/below.json"};
    // Scenes in this table are loaded by name, and the name, not the path, is what scenes() later
    // reports for them.
    engine.build.named = {{"over", "engine/overlay.json"}, {"other", "engine/menu.json"}};
    ASSERT_TRUE(engine.loadSceneNow(0));
    // Lets the scene below start and settle first, so the counts in a test hold only what the test
    // caused.
    frames(2);
    events.clear();
    log::setSink([this](log::Level l, const std::string& s) {
      if (l == log::Level::Error) errors.push_back(s);
    });
  }
  void TearDown() override {
    // The sink captures this fixture and must be gone before it is destroyed.
    log::setSink(nullptr);
    gEvents = nullptr;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0f / 60);
  }
  // Only queues the event; the next frame takes it in, so each touch is followed by a frames()
  // call.
  void touch(InputEvent::Kind k, int id, Vec2 px) {
    InputEvent e;
    e.kind = k;
    e.id = id;
    e.pos = px;
    engine.input.push(e);
  }
  int count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
  // Null when no active object has that name or when it carries no probe.
  LayerProbe* probe(const char* name) const {
    Object* o = engine.find(name);
    return o ? o->get<LayerProbe>() : nullptr;
  }
  // Asks the physics world rather than the object: true if a collider found at the object's
  // position belongs to it. It works on a dead object too, whose position can still be read.
  bool inWorld(Object* o) {
    auto hits = engine.physics().overlapPoint(o->position().xy());
    return std::any_of(hits.begin(), hits.end(), [&](Collider* c) { return c->object == o; });
  }

  // Both lists come before the engine, so they outlive it.
  std::vector<std::string> events, errors;
  Engine engine;
};

TEST_F(SceneOnTopTest, ComesAtTheEndOfTheFrameAndGoesWithoutTouchingTheSceneBelow) {
  Scene* below = engine.activeScene();
  Object* faller = engine.find("Faller");
  LayerProbe* belowProbe = probe("Below");
  // At half speed a frame is worth 1/120 s of scaled time, so the 0.5 s call below is due after
  // about 60 frames. It also gives the scene below a value that would show if opening or closing
  // the overlay reset it.
  engine.time.timeScale = 0.5f;
  // Due long after the overlay has come and gone, so the call has to survive both.
  belowProbe->invoke("ping", 0.5f);

  engine.loadSceneAdditive("over");
  EXPECT_TRUE(engine.sceneOpen("over")) << "asked for counts as open";
  EXPECT_EQ(engine.scenes().size(), 1u) << "nothing is built before the end of the frame";
  frames(1);
  ASSERT_EQ(engine.scenes().size(), 2u);
  EXPECT_EQ(engine.activeScene(), below);
  EXPECT_EQ(engine.sceneIndex(), 0) << "the scene below is still the active one";
  EXPECT_EQ(count("over.awake"), 1);
  Object* over = engine.find("Over");
  Object* overBox = engine.find("OverBox");
  ASSERT_TRUE(over && overBox);
  LayerProbe* overProbe = over->get<LayerProbe>();
  // Needs about 12 frames at this speed, and the overlay is closed after four, so the call is
  // still waiting when its object dies.
  overProbe->invoke("ping", 0.1f);
  // Three frames are 0.025 s of scaled time, enough for at least one physics step of 0.02 s, which
  // is when the new trigger can meet the body.
  frames(3);
  EXPECT_EQ(count("sitter.enter"), 1) << "the overlay's trigger covers the body below";

  // A finger held on the overlay's button while it closes.
  touch(InputEvent::Kind::PointerDown, 1, {800, 450});
  frames(1);
  // Shows that the check sees the box while it is there, so the later negative result means
  // something.
  ASSERT_TRUE(inWorld(overBox));
  // Taken before the close, so that a fall that was stopped or started afresh would show in the
  // comparison below.
  const float vyBefore = faller->get<Rigidbody>()->velocity().y;

  // True means the request was taken, not that the scene is gone: it still counts in scenes()
  // until the frame ends.
  EXPECT_TRUE(engine.closeScene("over"));
  EXPECT_FALSE(engine.sceneOpen("over")) << "a scene closing is no longer open";
  EXPECT_EQ(engine.scenes().size(), 2u) << "it goes at the end of the frame";
  frames(1);
  EXPECT_EQ(engine.scenes().size(), 1u);
  EXPECT_EQ(count("over.disable"), 1);
  EXPECT_EQ(count("over.destroy"), 1);
  EXPECT_FALSE(alive(over)) << "a kept pointer finds a dead object";
  EXPECT_EQ(engine.find("Over"), nullptr);
  EXPECT_FALSE(inWorld(overBox)) << "its bodies left the world";

  // The scene below: untouched.
  EXPECT_EQ(count("below.disable") + count("below.destroy") + count("sitter.disable"), 0);
  EXPECT_EQ(engine.activeScene(), below);
  EXPECT_FLOAT_EQ(engine.time.timeScale, 0.5f);
  EXPECT_TRUE(inWorld(faller));
  frames(3);  // a step at half speed
  EXPECT_LT(faller->get<Rigidbody>()->velocity().y, vyBefore) << "it falls on, its speed kept";
  EXPECT_EQ(count("sitter.exit"), 1) << "the trigger that went away is left";

  // The finger pressed on a button that no longer exists, so its release must not become a click.
  touch(InputEvent::Kind::PointerUp, 1, {800, 450});
  // With the nine frames before, this makes about 0.74 s of scaled time, past the due time of both
  // delayed calls.
  frames(80);
  EXPECT_EQ(overProbe->calls, 0) << "neither its delayed call nor a click on its button runs";
  EXPECT_EQ(belowProbe->calls, 1) << "the delayed call below still runs";
  EXPECT_TRUE(errors.empty());
}

// Loads and closes are kept as one ordered list of requests and worked through when the frame
// ends; the table checks how one request affects those before and after it.
TEST_F(SceneOnTopTest, RequestsTakeEffectInTheOrderTheyWereMade) {
  struct Case {
    const char* what;
    // Makes its requests without a frame between them, so they are all handled together.
    std::function<void(Engine&)> ask;
    std::vector<std::string> namesAfter;  // the running scenes' names after one frame
    int awakes;                           // overlay creations
    int errors;
  };
  const std::string below = "engine/below.json";
  const std::vector<Case> cases = {
      {"added, then closed in the same frame: never built",
       [](Engine& e) {
         e.loadSceneAdditive("over");
         e.closeScene("over");
       },
       {below},
       0,
       0},
      {"two of one name",
       [](Engine& e) { e.loadSceneAdditive("over"), e.loadSceneAdditive("over"); },
       {below, "over", "over"},
       2,
       0},
      {"a replacing load drops what was asked on top before it",
       [](Engine& e) {
         e.loadSceneAdditive("over");
         e.loadScene("other");
       },
       {"other"},
       0,
       0},
      {"what is asked on top after a replacing load goes on the new scene",
       [](Engine& e) {
         e.loadScene("other");
         e.loadSceneAdditive("over");
       },
       {"other", "over"},
       1,
       0},
      {"a scene that does not exist",
       [](Engine& e) { e.loadSceneAdditive("nowhere"); },
       {below},
       0,
       1},
      {"closing what is not on top",
       [&](Engine& e) {
         // A refused close returns false at once and logs an error, hence the two errors of this
         // case.
         EXPECT_FALSE(e.closeScene("over"));
         EXPECT_FALSE(e.closeScene(below)) << "the active scene is never closed";
       },
       {below},
       0,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the whole stack, overlays of the case before included, so each case begins with the
    // scene below alone.
    ASSERT_TRUE(engine.loadSceneNow(0));
    events.clear();
    errors.clear();
    c.ask(engine);
    frames(1);
    std::vector<std::string> names;
    // A scene loaded by index has its path as its name, while one loaded by name has that name.
    for (auto& s : engine.scenes()) names.push_back(s->name);
    EXPECT_EQ(names, c.namesAfter);
    // The overlay's awake tells a scene that was never built from one built and removed again in
    // the same frame, which the list of names cannot.
    EXPECT_EQ(count("over.awake"), c.awakes);
    EXPECT_EQ(int(errors.size()), c.errors);
  }
}

// Names need not be unique, so a close has to choose: it takes the topmost scene of that name not
// already closing, and repeated calls work downwards.
TEST_F(SceneOnTopTest, CloseTakesTheTopmostOfTwoOfTheSameName) {
  engine.loadSceneAdditive("over");
  frames(1);
  engine.loadSceneAdditive("over");
  frames(1);
  ASSERT_EQ(engine.scenes().size(), 3u);
  ASSERT_TRUE(engine.closeScene("over"));
  ASSERT_TRUE(engine.closeScene("over"));
  EXPECT_FALSE(engine.sceneOpen("over"));
  // Both are still in scenes() at this point, so the refusal comes from their being marked as
  // closing.
  EXPECT_FALSE(engine.closeScene("over")) << "both are closing already";
  frames(1);
  EXPECT_EQ(engine.scenes().size(), 1u);
  engine.loadSceneAdditive("over");
  frames(1);
  engine.loadSceneAdditive("over");
  frames(1);
  // The two overlays have the same name, and the address is what tells them apart.
  Scene* first = engine.scenes()[1].get();
  engine.closeScene("over");
  frames(1);
  ASSERT_EQ(engine.scenes().size(), 2u);
  EXPECT_EQ(engine.scenes()[1].get(), first) << "the one added last went";
}

}  // namespace
