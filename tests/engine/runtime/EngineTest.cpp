// The frame loop and the object lifecycle: what breaks games when it is off.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"

using namespace kf;

namespace {

// Points at the running test's event list. While it is null, before SetUp and after TearDown,
// trace() drops what it gets, so a hook that runs then writes to no list.
std::vector<std::string>* gTrace = nullptr;
void trace(const std::string& s) {
  if (gTrace) gTrace->push_back(s);
}

// Records every hook it gets, prefixed with its `label`.
class Tracer : public Behaviour {
 public:
  std::string label;
  // Set from a scene by an object's path; the copying test uses it to see which references follow
  // a copy.
  Object* other = nullptr;
  // Counts pings apart from the trace, so a test can clear its events and still know how often the
  // delayed call ran.
  int calls = 0;
  void awake() override { trace(label + ".awake"); }
  void onEnable() override { trace(label + ".enable"); }
  void onDisable() override { trace(label + ".disable"); }
  void start() override { trace(label + ".start"); }
  void update() override { trace(label + ".update"); }
  void onDestroy() override { trace(label + ".destroy"); }
  void ping() {
    ++calls;
    trace(label + ".ping");
  }
  // Notes ".asked" after the request has returned, so the old scene's hooks come before it in the
  // trace if the load happens inside the call and after it if the load waits.
  void loadMenu() {
    Engine::get().loadScene(0);
    trace(label + ".asked");
  }
};

// A tracer that also has a late hook: its update is its parent class's.
class LateTracer : public Tracer {
 public:
  void lateUpdate() override { trace(label + ".late"); }
};

}  // namespace

// The names given here are the ones scene files use for fields and invoke() uses for calls; a test
// that says "ping" reaches the method through this table.
KF_REGISTER(Tracer) {
  c.field("label", &Tracer::label);
  c.field("other", &Tracer::other);
  c.field("calls", &Tracer::calls);
  c.op("ping", &Tracer::ping);
  c.op("loadMenu", &Tracer::loadMenu);
}

// Taking over the parent's entries is what lets a scene give a LateTracer its "label".
KF_REGISTER(LateTracer) { c.base<Tracer>(); }

namespace {

// Each test gets a fresh engine and an empty event list. Tests load a scene, run whole frames and
// compare the trace, so the order of hooks is checked along with their number.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gTrace = &events;
    // Scene paths such as "engine/menu.json" are looked up under this folder.
    engine.build.contentDir = KF_FIXTURE_DIR;
  }
  void TearDown() override { gTrace = nullptr; }
  // Runs n frames of 1/60 s each, so 60 of them are one second of unscaled time.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0f / 60);
  }
  // Keeps the events that end in the suffix, in their order. The length is compared first because
  // the subtraction is unsigned and would wrap for an event shorter than the suffix. A whole event
  // such as "a.destroy" works as a suffix too.
  std::vector<std::string> only(const std::string& suffix) const {
    std::vector<std::string> out;
    for (auto& e : events)
      if (e.size() >= suffix.size() &&
          e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.push_back(e);
    return out;
  }
  // Declared before the engine, so it is destroyed after it: members go in reverse order.
  std::vector<std::string> events;
  Engine engine;
};

// B is inactive, and C, though not marked so itself, is inactive through its parent. Loading this
// scene therefore gives hooks to A alone.
const char* kTwoObjects = R"({"objects": [
  {"name": "A", "components": [{"type": "Tracer", "label": "a"}]},
  {"name": "B", "active": false, "components": [{"type": "Tracer", "label": "b"}],
   "children": [{"name": "C", "components": [{"type": "Tracer", "label": "c"}]}]}
]})";

TEST_F(EngineTest, HooksAtLoadRunInTreeOrderAndStartWaitsForTheFrame) {
  ASSERT_TRUE(engine.loadSceneFromJson(kTwoObjects));
  // Awake and enable run inside the load call; start is still missing because no frame has run.
  EXPECT_EQ(events, (std::vector<std::string>{"a.awake", "a.enable"}));
  frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update"}));
}

TEST_F(EngineTest, LateActivationRunsCreationOnceAndStartBeforeTheFirstUpdate) {
  ASSERT_TRUE(engine.loadSceneFromJson(kTwoObjects));
  frames(1);
  events.clear();
  // Roots keep the order of the file, so index 1 is B. It is fetched this way because find() does
  // not see inactive objects.
  Object* b = engine.activeScene()->roots[1];
  b->setActive(true);
  // Activation runs both creation hooks of the parent before those of the child, inside the call
  // and without waiting for a frame.
  EXPECT_EQ(events, (std::vector<std::string>{"b.awake", "b.enable", "c.awake", "c.enable"}));
  events.clear();
  frames(1);
  EXPECT_EQ(only(".start"), (std::vector<std::string>{"b.start", "c.start"}));
  events.clear();
  b->setActive(false);
  b->setActive(true);
  // The second activation brings neither awake nor start again: those belong to an object's first
  // activation. Both directions go from parent to child.
  EXPECT_EQ(events, (std::vector<std::string>{"b.disable", "c.disable", "b.enable", "c.enable"}));
  EXPECT_EQ(engine.find("C"), b->child(0));
  b->setActive(false);
  EXPECT_EQ(engine.find("C"), nullptr) << "find sees active objects only";
}

// The delay of invoke() is counted in scaled time, so at scale 0 the call stays pending however
// many frames pass.
TEST_F(EngineTest, DelayedCallsStandStillAtTimeScaleZero) {
  ASSERT_TRUE(engine.loadSceneFromJson(kTwoObjects));
  auto* a = engine.activeScene()->roots[0]->get<Tracer>();
  a->invoke("ping", 0.5f);
  engine.time.timeScale = 0;
  frames(120);
  EXPECT_EQ(a->calls, 0);
  EXPECT_TRUE(a->isInvoking("ping"));
  int updates = int(only(".update").size());
  EXPECT_EQ(updates, 120) << "per-frame hooks keep running while paused";
  engine.time.timeScale = 1;
  // 29 frames are 0.483 s, just short of the 0.5 s delay, and two more make 0.517 s. Frame 30
  // falls right on the delay, where rounding could decide either way, so nothing is checked there.
  frames(29);
  EXPECT_EQ(a->calls, 0);
  frames(2);
  EXPECT_EQ(a->calls, 1);
}

TEST_F(EngineTest, CancelledCallsNeverRun) {
  ASSERT_TRUE(engine.loadSceneFromJson(kTwoObjects));
  auto* a = engine.activeScene()->roots[0]->get<Tracer>();
  a->invoke("ping", 0.1f);
  a->invoke("ping", 0.2f);
  // Eight frames are 0.133 s: the call due at 0.1 s has run and the one due at 0.2 s is still
  // waiting. Cancelling without a name has to drop that one.
  frames(8);
  EXPECT_EQ(a->calls, 1);
  a->cancelInvoke();
  frames(30);
  EXPECT_EQ(a->calls, 1);
}

TEST_F(EngineTest, FixedStepsFollowScaledTimeAndAreCapped) {
  // A local type that is not registered: it can be added from code, but no scene file could name
  // it.
  struct Counter : Behaviour {
    int steps = 0;
    void fixedUpdate() override { ++steps; }
  };
  ASSERT_TRUE(engine.loadSceneFromJson(R"({"objects": [{"name": "X"}]})"));
  auto* c = engine.activeScene()->roots[0]->add<Counter>();
  frames(60);
  EXPECT_EQ(c->steps, 50) << "one second is fifty steps of 0.02 s";
  c->steps = 0;
  // The cap keeps one slow frame from asking for so many steps that the next is slow as well.
  // 0.333 / 0.02 is 16.65, so 16 whole steps run instead of the 100 that two seconds would need.
  engine.frame(2.0f);  // a long stall
  EXPECT_EQ(c->steps, 16) << "at most 0.333 s of steps a frame";
  c->steps = 0;
  engine.time.timeScale = 0;
  frames(30);
  EXPECT_EQ(c->steps, 0);
}

// A load that took effect inside the call would destroy the very behaviour whose method is still
// running, so the request is kept until the frame is over.
TEST_F(EngineTest, SceneLoadAskedMidFrameWaitsForTheEndOfTheFrame) {
  engine.build.scenes = {"engine/menu.json"};
  ASSERT_TRUE(engine.loadSceneNow(0));
  auto* m = engine.find("Menu")->get<Tracer>();
  frames(1);
  events.clear();
  // A delay of 0 does not run the call here; it comes with the delayed calls of the next frame.
  m->invoke("loadMenu", 0);
  frames(1);
  // The request comes from the delayed calls; the late hooks of the same frame
  // still see the old scene, and the new one is created after them.
  auto pos = [&](const std::string& e) {
    // Gives the index of the first such event, or the length of the list when there is none, so an
    // event that did not come counts as later than the rest.
    return std::find(events.begin(), events.end(), e) - events.begin();
  };
  EXPECT_LT(pos("menu.asked"), pos("menu.disable"));
  // The scene is loaded over itself, so old and new objects share the label "menu". The old one
  // must be gone before the new one wakes.
  EXPECT_LT(pos("menu.destroy"), pos("menu.awake"));
  EXPECT_EQ(engine.sceneIndex(), 0);
}

// Three requests that cannot be met, two by index and one by name, each give an error of their own
// and leave the running scene in place.
TEST_F(EngineTest, MissingSceneIsRefusedAndTheCurrentOneKeepsRunning) {
  engine.build.scenes = {"engine/menu.json", ""};
  ASSERT_TRUE(engine.loadSceneNow(0));
  std::vector<std::string> errors;
  log::setSink([&](log::Level l, const std::string& s) {
    if (l == log::Level::Error) errors.push_back(s);
  });
  engine.loadScene(1);
  engine.loadScene(7);
  engine.loadScene("nowhere");
  frames(2);
  // The sink holds a reference to the local error list, so it is taken off before that list goes
  // out of scope.
  log::setSink(nullptr);
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_NE(engine.find("Menu"), nullptr);
}

// Loading twice shows that the second load sets up its animators anew and that the first one's
// parameters do not carry over: the hero is back at "s.svg" before the speed is set again.
TEST_F(EngineTest, AnimatorsOfALoadedSceneRunAfterEveryLoad) {
  engine.build.scenes = {"engine/animated.json"};
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(engine.loadSceneNow(0));
    // Looked up after each load, because the hero of the load before belongs to a scene that has
    // been replaced.
    Object* hero = engine.find("Hero");
    frames(1);
    EXPECT_EQ(hero->get<SpriteRenderer>()->sprite.path, "s.svg") << "load " << load;
    hero->get<Animator>()->setFloat("speed", 5);
    frames(1);
    EXPECT_EQ(hero->get<SpriteRenderer>()->sprite.path, "a.svg") << "load " << load;
  }
}

// A reference to an object inside the copied tree must point at its counterpart in the copy, or
// the copy would drive the original. One to an object outside the tree has no counterpart and
// stays as it is.
TEST_F(EngineTest, CopiesRemapInnerReferencesAndKeepOuterOnes) {
  ASSERT_TRUE(engine.loadSceneFromJson(R"({"objects": [
    {"name": "Outside"},
    {"name": "Root", "components": [{"type": "Tracer", "label": "r", "other": "Root/Inner"}],
     "children": [{"name": "Inner", "components": [{"type": "Tracer", "label": "i", "other": "Outside"}]}]}
  ]})"));
  Object* root = engine.find("Root");
  Object* copy = engine.instantiate(root, Vec3{3, 4, 0});
  ASSERT_NE(copy, root);
  EXPECT_EQ(copy->get<Tracer>()->other, copy->child(0)) << "inner reference follows the copy";
  EXPECT_EQ(copy->child(0)->get<Tracer>()->other, engine.find("Outside"));
  EXPECT_EQ(root->get<Tracer>()->other, root->child(0)) << "the original is untouched";
  EXPECT_FLOAT_EQ(copy->position().x, 3);
  EXPECT_EQ(only("r.awake").size(), 2u) << "an active copy is created at once";
}

TEST_F(EngineTest, DestroyHappensAtTheEndOfTheFrameAndLeavesADeadObject) {
  ASSERT_TRUE(engine.loadSceneFromJson(kTwoObjects));
  frames(1);
  Object* a = engine.find("A");
  // Asks for the destruction in the middle of a frame and reads the victim right after. It forgets
  // the victim then, so the request is made once.
  struct Killer : Behaviour {
    Object* victim = nullptr;
    bool sawAlive = false;
    void update() override {
      if (!victim) return;
      Engine::get().destroy(victim);
      sawAlive = victim->alive();
      victim = nullptr;
    }
  };
  auto* k = engine.createObject("K")->add<Killer>();
  frames(1);
  k->victim = a;
  frames(1);
  EXPECT_TRUE(k->sawAlive);
  // The pointer kept from before is still used here: a destroyed object stays readable and answers
  // that it is dead.
  EXPECT_FALSE(alive(a));
  EXPECT_EQ(engine.find("A"), nullptr);
  EXPECT_EQ(only("a.destroy").size(), 1u);
}

// P's scale and turn apply before its offset: C's local (1, 0) becomes (2, 0), turned by 90
// degrees (0, 2), and from (10, 0) that is (10, 2).
TEST_F(EngineTest, WorldTransformsFollowParents) {
  ASSERT_TRUE(engine.loadSceneFromJson(R"({"objects": [
    {"name": "P", "position": [10, 0], "rotation": 90, "scale": 2,
     "children": [{"name": "C", "position": [1, 0]}]}]})"));
  Object* c = engine.find("P/C");
  EXPECT_NEAR(c->position().x, 10, 1e-4);
  EXPECT_NEAR(c->position().y, 2, 1e-4);
  EXPECT_FLOAT_EQ(c->rotation(), 90);
  // The way back: (10, -4) lies (0, -4) from P, which turned back by 90 degrees is (-4, 0), and
  // halved for the scale (-2, 0).
  c->setPosition({10, -4, 0});
  EXPECT_NEAR(c->localPosition().x, -2, 1e-4);
  c->setRotation(-30);
  EXPECT_FLOAT_EQ(c->rotation(), 330) << "rotations read back in [0, 360)";
}

}  // namespace

// Routines run in the order they were started, once a frame; one stopped by an earlier one that
// frame does not run, one started meanwhile runs at once and then waits for the next frame, one
// that finishes goes, and stopping one behaviour's routines leaves the others' alone.
TEST_F(EngineTest, RoutinesRunInStartOrderAndStopAtOnce) {
  ASSERT_TRUE(engine.loadSceneFromJson(kTwoObjects));
  frames(1);
  auto* a = engine.find("A")->get<Tracer>();
  Object* o2 = engine.createObject("A2");
  auto* a2 = o2->add<Tracer>();
  std::string log;
  // `frame` is read by the routines as well as by the loop, so they act on a chosen frame.
  // `finite` is the number of runs the fourth routine gets: it starts in frame 1, and its third
  // run, in frame 3, returns false.
  int frame = 0, finite = 3;
  // Each routine adds its digit to the log, so one string shows who ran and in which order.
  // Returning true asks for another run next frame.
  a->startRoutine([&] {
    log += '1';
    return true;
  });
  a2->startRoutine([&] {
    log += '2';
    // By now '1' has had its turn this frame and '3' has not, which is why frame 2 reads "124".
    if (frame == 2) a->stopRoutines();
    return true;
  });
  a->startRoutine([&] {
    log += '3';
    if (frame == 1)
      a2->startRoutine([&] {
        log += '4';
        return --finite > 0;
      });
    return true;
  });
  // Frame 1 starts '4', frame 2 stops '1' and '3', frame 3 is the last run of '4', and then '2' is
  // alone.
  const char* expected[] = {"123", "1234", "124", "24", "2"};
  for (frame = 0; frame < 5; ++frame) {
    // Starting a routine already runs it once, so the digits of frame 0 are there before the
    // engine has run another frame.
    if (frame > 0) frames(1);
    EXPECT_EQ(log, expected[frame]) << "frame " << frame;
    log.clear();
  }
  o2->setActive(false);
  frames(1);
  EXPECT_EQ(log, "") << "a routine stops with its object";
}

// The frame skips the per-frame hooks a behaviour leaves to the base class, and
// never one that it or a class between has: each runs every frame.
TEST_F(EngineTest, PerFrameHooksRunEveryFrameAndOnlyTheBasesNoOpsAreSkipped) {
  ASSERT_TRUE(engine.loadSceneFromJson(R"({"objects": [
    {"name": "A", "components": [{"type": "Tracer", "label": "a"}]},
    {"name": "L", "components": [{"type": "LateTracer", "label": "l"}]}]})"));
  frames(4);
  EXPECT_EQ(only(".update"),
            (std::vector<std::string>{"a.update", "l.update", "a.update", "l.update", "a.update",
                                      "l.update", "a.update", "l.update"}));
  EXPECT_EQ(only(".late"), (std::vector<std::string>(4, "l.late")));
  auto* a = engine.find("A")->get<Tracer>();
  auto* l = engine.find("L")->get<LateTracer>();
  // A set bit marks a hook the frame skips. Tracer has an update but neither a late nor a fixed
  // hook; LateTracer adds the late one, so that bit must be clear for it.
  EXPECT_EQ(a->quiet, Behaviour::kQuietLate | Behaviour::kQuietFixed);
  EXPECT_EQ(l->quiet, Behaviour::kQuietFixed);
}

// The per-frame hooks go to the behaviours that have them in creation order, through objects
// destroyed, made, disabled and loaded over: none is lost, none comes twice, none dead is called.
TEST_F(EngineTest, PerFrameHooksFollowBehavioursMadeAndGone) {
  const char* scene = R"({"objects": [
    {"name": "L1", "components": [{"type": "LateTracer", "label": "l1"}]},
    {"name": "A", "components": [{"type": "Tracer", "label": "a"}]},
    {"name": "L2", "components": [{"type": "LateTracer", "label": "l2"}]}]})";
  ASSERT_TRUE(engine.loadSceneFromJson(scene));
  frames(1);
  EXPECT_EQ(only(".late"), (std::vector<std::string>{"l1.late", "l2.late"}));
  events.clear();
  // Asked for between frames, so L1 gets none of the next frame's hooks.
  engine.destroy(engine.find("L1"));
  auto* l3 = engine.createObject("L3")->add<LateTracer>();
  l3->label = "l3";
  // While disabled, L2 is passed over but keeps its place: once enabled it comes before L3 again,
  // as it was created first.
  engine.find("L2")->get<LateTracer>()->setEnabled(false);
  frames(1);
  engine.find("L2")->get<LateTracer>()->setEnabled(true);
  frames(1);
  EXPECT_EQ(only(".late"), (std::vector<std::string>{"l3.late", "l2.late", "l3.late"}));
  EXPECT_EQ(only(".update"), (std::vector<std::string>{"a.update", "l3.update", "a.update",
                                                       "l2.update", "l3.update"}));
  events.clear();
  // Loading over the scene also removes L3, which was made from code, and the new L1 and L2 take
  // the hooks in file order.
  ASSERT_TRUE(engine.loadSceneFromJson(scene));
  frames(2);
  EXPECT_EQ(only(".late"), (std::vector<std::string>{"l1.late", "l2.late", "l1.late", "l2.late"}));
}
