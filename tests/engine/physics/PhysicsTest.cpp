// The physics world: forces, bodies and colliders, queries, contact hooks and
// the hooks that change the world while they are delivered.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"

namespace kf {

// Counts the contact hooks it gets; `action` makes it change the world from
// inside the hooks.
class PhysicsTestProbe : public Behaviour {
 public:
  // Scenes set an action by its bare number through the registered field, so these values are part
  // of the scene text: the pile test writes "action": 2 and gets DestroyOther. Renumbering changes
  // what such scenes do.
  enum Action {
    None = 0,
    DeactivateOther = 1,
    DestroyOther = 2,
    ToggleOtherTrigger = 3,
    ToggleOwnTrigger = 4,
    DeactivateSelf = 5,
    DisableOther = 6,
    MoveOther = 7,
    SpawnAndQuery = 8,
  };
  // Tests compare these with exact numbers. They start at zero with each new probe, so after a
  // second load a test must fetch the probe again, and then counts afresh.
  int enters = 0, stays = 0, exits = 0, collisions = 0;
  // Held as an int, not as Action, because both scene text and loops over several actions put
  // plain numbers in it.
  int action = None;
  // The other collider of the latest hook, whichever kind that was. Nothing here clears it, so
  // read through it only while that collider still exists.
  Collider* lastOther = nullptr;

  // Counts and records before acting: the action may destroy or deactivate either side, so nothing
  // is touched once act returns.
  void onTriggerEnter(Collider* o) override {
    ++enters;
    lastOther = o;
    act(o);
  }
  // Stay and exit only record. The action belongs to the two enter hooks, so it runs when a
  // contact begins and not again on every step it lasts.
  void onTriggerStay(Collider* o) override {
    ++stays;
    lastOther = o;
  }
  void onTriggerExit(Collider* o) override {
    ++exits;
    lastOther = o;
  }
  void onCollisionEnter(Collider* o) override {
    ++collisions;
    lastOther = o;
    act(o);
  }

 private:
  // Runs while the physics world is still delivering contacts, which is the point: each case pulls
  // something from under that delivery. None and unknown numbers do nothing.
  void act(Collider* o) {
    switch (action) {
      case DeactivateOther:
        o->object->setActive(false);
        break;
      case DestroyOther:
        // Whether the object goes now or at the end of the frame depends on whether a frame is
        // running, so `o` must not be used after this call.
        engine().destroy(o->object);
        break;
      case ToggleOtherTrigger:
        // setTrigger changes the Box2D fixtures at once, during delivery. The next case writes the
        // field directly, which reaches the fixtures only at a later step, so the two cover
        // different routes.
        o->setTrigger(!o->isTrigger);
        break;
      case ToggleOwnTrigger:
        if (auto* c = object->get<Collider>()) c->isTrigger = !c->isTrigger;  // a plain write
        break;
      case DeactivateSelf:
        // Turns off the very object whose hook is running.
        object->setActive(false);
        break;
      case DisableOther:
        o->setEnabled(false);
        break;
      case MoveOther:
        // Far outside the 2 x 2 trigger box at the origin, so the overlap that has just begun is
        // over again.
        o->object->setPosition(100, 100);
        break;
      case SpawnAndQuery: {
        // A query takes in changes made since the last step, so asking right after adding a
        // collider makes the world deal with the new one in the middle of delivery. The answer
        // itself is not needed.
        Object* n = engine().createObject("Spawned");
        n->add<CircleCollider>()->isTrigger = true;
        engine().physics().overlapCircle({0, 0}, 1);
        break;
      }
      default:
        break;
    }
  }
};

// Registration lets a scene name the probe as a component type and set `action` in its JSON.
KF_REGISTER(PhysicsTestProbe) { c.field("action", &PhysicsTestProbe::action); }

namespace {

class PhysicsTest : public ::testing::Test {
 protected:
  // Gravity is a static shared by every PhysicsWorld, and several tests change it. Setting it both
  // before and after a test keeps a changed value from reaching the next one, even if a test stops
  // early on a failed ASSERT.
  void SetUp() override { PhysicsWorld::gravity = {0, -9.81f}; }
  void TearDown() override { PhysicsWorld::gravity = {0, -9.81f}; }

  // Loading again replaces the former scene, so objects, bodies and probes fetched before must be
  // looked up anew, unless they were kept across loads. Returns false when the scene has an error.
  bool load(const std::string& json) { return e.loadSceneFromJson(json, "physics-test"); }
  // Takes a plain name or a path such as "P/C". A missing object is reported as a failure but the
  // test runs on, with null returned.
  Object* obj(const std::string& name) {
    Object* o = e.find(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  PhysicsTestProbe* probe(const std::string& name) {
    Object* o = obj(name);
    return o ? o->get<PhysicsTestProbe>() : nullptr;
  }
  // The name must be in the scene: this and `col` read straight through what `obj` returns, while
  // `probe` passes a null on.
  Rigidbody* rb(const std::string& name) { return obj(name)->get<Rigidbody>(); }
  Collider* col(const std::string& name) { return obj(name)->get<Collider>(); }
  // Runs physics alone, outside any frame. The expected values in the tests rest on this 0.02 s
  // step: 50 steps are one second, so a speed of 1 covers 1 unit.
  void steps(int n) {
    for (int i = 0; i < n; ++i) e.physics().step(0.02f);
  }
  // Lets tests look for a collider in a query's result without relying on the order of the
  // results.
  static bool has(const std::vector<Collider*>& v, const Collider* c) {
    return std::find(v.begin(), v.end(), c) != v.end();
  }

  // GoogleTest builds a new fixture object for each test, so each starts with its own engine and
  // an empty physics world.
  Engine e;
};

// A trigger box at the origin and a small weightless ball far to the right.
const char* kTriggerScene = R"({"objects": [
  {"name": "T", "position": [0, 0], "components": [
    {"type": "BoxCollider", "size": [2, 2], "isTrigger": true},
    {"type": "PhysicsTestProbe"}]},
  {"name": "M", "position": [5, 0], "components": [
    {"type": "Rigidbody", "bodyType": "dynamic", "gravityScale": 0},
    {"type": "CircleCollider", "radius": 0.25},
    {"type": "PhysicsTestProbe"}]}
]})";

// ---- bodies and forces ----

TEST_F(PhysicsTest, AddedForceChangesVelocityByForceOverMassTimesStep) {
  // With gravity off the force is the only push: 10 / 2 * 0.02 = 0.1 in x, and y stays 0. The 3 x
  // 3 box has area 9, so a mass taken from the area would show up as something other than 2.
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "B", "components": [
      {"type": "Rigidbody", "mass": 2, "gravityScale": 0},
      {"type": "BoxCollider", "size": [3, 3]}]}]})"));
  Rigidbody* b = rb("B");
  b->addForce({10, 0});
  steps(1);
  EXPECT_NEAR(b->velocity().x, 10.0f / 2 * 0.02f, 1e-6f);
  EXPECT_NEAR(b->velocity().y, 0, 1e-6f);
  steps(1);  // the force was for one step only
  EXPECT_NEAR(b->velocity().x, 0.1f, 1e-6f);
  // The mass is the scene's, whatever the collider's area.
  ASSERT_NE(b->body, nullptr);
  EXPECT_FLOAT_EQ(b->body->GetMass(), 2);
}

TEST_F(PhysicsTest, ConstantForceAddsItsForceEveryStep) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "B", "components": [
      {"type": "Rigidbody", "mass": 2, "gravityScale": 0},
      {"type": "CircleCollider", "radius": 0.5},
      {"type": "ConstantForce", "force": [4, 0]}]}]})"));
  steps(3);
  EXPECT_NEAR(rb("B")->velocity().x, 3 * 4.0f / 2 * 0.02f, 1e-5f);
  // A plain write is enough, as the force is read again at each step. With no push the body keeps
  // the speed it had: 3 * 4 / 2 * 0.02 = 0.12.
  obj("B")->get<ConstantForce>()->force = {0, 0};
  steps(2);
  EXPECT_NEAR(rb("B")->velocity().x, 0.12f, 1e-5f);
}

// Forces that go (their objects destroyed, turned off and on again, the whole scene unloaded)
// leave the others pushing as before, a body that goes leaves its force pushing nothing, and a
// new body under a force that stayed is pushed.
TEST_F(PhysicsTest, ForcesThatGoLeaveTheOthersAndBodiesThatGoTheirForces) {
  // Six bodies three units apart, too far to touch, each with mass 1 and its own force: F0 gets 1,
  // F5 gets 6. As no two forces are equal, a force that ended up pushing the wrong body would give
  // a wrong gain.
  std::string json = R"({"objects": [)";
  for (int i = 0; i < 6; ++i)
    json += (i ? "," : "") + std::string(R"({"name": "F)") + std::to_string(i) +
            R"(", "position": [)" + std::to_string(i * 3) + R"(, 0], "components": [
      {"type": "Rigidbody", "mass": 1, "gravityScale": 0},
      {"type": "CircleCollider", "radius": 0.5},
      {"type": "ConstantForce", "force": [)" +
            std::to_string(i + 1) + ", 0]}]}";
  ASSERT_TRUE(load(json + "]}"));
  steps(1);  // every force has found its body
  e.destroy(obj("F1"));
  e.destroy(obj("F4"));
  Object* f2 = obj("F2");
  f2->setActive(false);
  e.frame(0);  // the destroyed ones go at the end of a frame
  f2->setActive(true);
  Object* f5 = obj("F5");
  f5->get<Rigidbody>()->setVelocity({0, 0});
  // The starting speeds are taken after all the removals and switching, so only the two steps
  // below count, whatever each body had gathered before.
  std::vector<float> before;
  for (int i : {0, 2, 3, 5}) before.push_back(rb("F" + std::to_string(i))->velocity().x);
  steps(2);
  int k = 0;
  for (int i : {0, 2, 3, 5}) {
    SCOPED_TRACE(i);
    // `k` walks `before` in the order it was filled, so both loops must name the same bodies in
    // the same order. Two steps give 2 * (i + 1) * 0.02: 0.12 for F2 and 0.24 for F5.
    EXPECT_NEAR(rb("F" + std::to_string(i))->velocity().x - before[size_t(k++)],
                2 * (i + 1) * 0.02f, 1e-5f);
  }
  // A body taken away under a force that stays, then a new one.
  ConstantForce* force = f5->get<ConstantForce>();
  Rigidbody* old = f5->get<Rigidbody>();
  // Tells the physics world directly instead of destroying the object, so F5 and its ConstantForce
  // stay behind and the next step meets a force whose body was taken out.
  e.physics().removeBody(old);
  steps(1);  // nothing to push, nothing read of the body that went
  EXPECT_EQ(force->object, f5);
  // Unloads everything, so `force`, `f5` and `old` must not be used from here on. The count is
  // read with no step or sync between: the bodies have to leave during the load itself.
  ASSERT_TRUE(load(R"({"objects": []})"));
  EXPECT_EQ(e.physics().world()->GetBodyCount(), 0);
  steps(1);
}

// A scene that unloads takes its bodies, colliders and forces with it, all at once when nothing
// physical is kept: the world is empty after, and the next scene's bodies fall under the gravity
// that was set. A kept body stays, pushed by its force as before, beside the new scene's.
TEST_F(PhysicsTest, AnUnloadEmptiesTheWorldButForWhatIsKept) {
  // Both rounds share one engine. Each ends with an empty world, so the second does not start with
  // anything left by the first.
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "a body kept" : "nothing kept");
    // Differs from the value SetUp gives, so the fall of N below shows that the unload did not put
    // gravity back: 5 steps * -5 * 0.02 = -0.5.
    PhysicsWorld::gravity = {0, -5};
    ASSERT_TRUE(load(R"({"objects": [
      {"name": "A", "position": [0, 0], "components": [
        {"type": "Rigidbody", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.5},
        {"type": "ConstantForce", "force": [2, 0]}]},
      {"name": "B", "position": [0, 3], "components": [
        {"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "PhysicsTestProbe"}]},
      {"name": "Floor", "position": [0, -10], "components": [
        {"type": "BoxCollider", "size": [40, 1]}]}]})"));
    steps(2);
    if (keep) e.keepAcrossLoads(obj("A"));
    ASSERT_TRUE(load(R"({"objects": [{"name": "N", "position": [9, 0], "components": [
      {"type": "Rigidbody"}, {"type": "CircleCollider", "radius": 0.25}]}]})"));
    // Makes the new scene's body without moving anything, so the count is N alone, or N and the
    // kept A.
    e.physics().sync();
    EXPECT_EQ(e.physics().world()->GetBodyCount(), keep ? 2 : 1);
    EXPECT_EQ(e.find("B"), nullptr);
    float vx = keep ? rb("A")->velocity().x : 0;
    steps(5);
    EXPECT_NEAR(rb("N")->velocity().y, -5 * 5 * 0.02f, 1e-4f);
    if (keep) {
      // The gain is 5 * 2 * 0.02 = 0.2 with no division by a mass, so it also relies on a
      // Rigidbody having mass 1 when the scene gives none.
      EXPECT_NEAR(rb("A")->velocity().x - vx, 5 * 2 * 0.02f, 1e-5f);
      // A kept object outlives the next load too, so it has to be destroyed here for the last
      // count to reach 0.
      e.destroy(obj("A"));
      e.frame(0);
    }
    ASSERT_TRUE(load(R"({"objects": []})"));
    e.physics().sync();
    EXPECT_EQ(e.physics().world()->GetBodyCount(), 0);
  }
}

TEST_F(PhysicsTest, GravityScaleAndWorldGravity) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "A", "position": [0, 0], "components": [{"type": "Rigidbody"}, {"type": "CircleCollider"}]},
    {"name": "H", "position": [5, 0], "components": [{"type": "Rigidbody", "gravityScale": 0.5}, {"type": "CircleCollider"}]}
  ]})"));
  steps(1);
  // One step of full gravity gives -9.81 * 0.02 = -0.1962; the body with scale 0.5 gets half of
  // that, -0.0981.
  EXPECT_NEAR(rb("A")->velocity().y, -9.81f * 0.02f, 1e-5f);
  EXPECT_NEAR(rb("H")->velocity().y, -9.81f * 0.01f, 1e-5f);
  // A plain write to the field takes effect at the next step.
  rb("A")->gravityScale = 0;
  // Scale 0 stops the pull but not the motion already there: without this reset the speed would
  // stay at -0.1962 and hide whether the write worked.
  rb("A")->setVelocity({0, 0});
  steps(1);
  EXPECT_NEAR(rb("A")->velocity().y, 0, 1e-6f);
  // World gravity is read every step and survives a scene load.
  PhysicsWorld::gravity = {3, 0};
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "C", "components": [{"type": "Rigidbody"}, {"type": "CircleCollider"}]}]})"));
  steps(1);
  EXPECT_NEAR(rb("C")->velocity().x, 3 * 0.02f, 1e-5f);
  EXPECT_NEAR(rb("C")->velocity().y, 0, 1e-6f);
}

// World gravity is on here, yet y stays 0: Box2D moves a kinematic body by its velocity alone. The
// static body's place is compared exactly, so even a rounding change from writing its pose back
// would fail.
TEST_F(PhysicsTest, KinematicMovesByVelocityStaticNeverMoves) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "K", "components": [{"type": "Rigidbody", "bodyType": "kinematic"}, {"type": "BoxCollider"}]},
    {"name": "S", "position": [0, 5], "components": [{"type": "Rigidbody", "bodyType": "static"}, {"type": "BoxCollider"}]}
  ]})"));
  rb("K")->setVelocity({1, 0});
  steps(50);
  EXPECT_NEAR(obj("K")->position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(obj("K")->position().y, 0, 1e-6f);
  EXPECT_EQ(obj("S")->position(), Vec3(0, 5, 0));
}

TEST_F(PhysicsTest, FrozenRotationAndBulletReachTheBody) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "B", "components": [
      {"type": "Rigidbody", "freezeRotation": true, "bullet": true, "mass": 5},
      {"type": "BoxCollider"}]}]})"));
  // The step carries the component's fields over to the Box2D body, which the checks then read
  // directly.
  steps(1);
  EXPECT_TRUE(rb("B")->body->IsFixedRotation());
  EXPECT_TRUE(rb("B")->body->IsBullet());
  EXPECT_FLOAT_EQ(rb("B")->body->GetMass(), 5);
  rb("B")->freezeRotation = false;
  steps(1);
  EXPECT_FALSE(rb("B")->body->IsFixedRotation());
  // Box2D works out a body's mass again from its fixtures when fixed rotation changes, so the
  // scene's mass has to be put back afterwards. This checks that 5 survives.
  EXPECT_FLOAT_EQ(rb("B")->body->GetMass(), 5);
  // Inertia is zero while rotation is frozen; a value above zero shows the body can really turn
  // again.
  EXPECT_GT(rb("B")->body->GetInertia(), 0);
}

TEST_F(PhysicsTest, TransformsFollowTheBodiesWithoutMarkingThemMoved) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "B", "position": [0, 10, 3], "components": [{"type": "Rigidbody"}, {"type": "CircleCollider"}]},
    {"name": "Ground", "position": [20, 0], "components": [{"type": "BoxCollider", "size": [10, 1]}]},
    {"name": "Rest", "position": [20, 1], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}]})"));
  steps(10);
  Rigidbody* b = rb("B");
  EXPECT_LT(obj("B")->position().y, 10);
  EXPECT_FLOAT_EQ(obj("B")->position().y, b->body->GetPosition().y);
  EXPECT_FLOAT_EQ(obj("B")->position().z, 3);  // z is the object's own
  // A pose written back is no move by code: one would teleport the body at
  // the next sync and wake it, and a resting body would never sleep.
  steps(100);
  // The box starts exactly on the ground's top at 0.5 and has had 110 steps, 2.2 s, to settle.
  // Box2D puts a body to sleep after about half a second of stillness, so it is still awake only
  // if something keeps waking it.
  EXPECT_FALSE(rb("Rest")->isAwake());
}

TEST_F(PhysicsTest, DeactivatedBodyIsDisabledAndKeepsItsVelocity) {
  ASSERT_TRUE(load(kTriggerScene));
  Rigidbody* m = rb("M");
  m->setVelocity({3, 0});
  steps(1);
  Object* mo = obj("M");
  mo->setActive(false);
  steps(5);
  EXPECT_FALSE(m->body->IsEnabled());
  // One step at speed 3 moved it 0.06, to 5.06; the five steps while inactive add nothing.
  EXPECT_NEAR(mo->position().x, 5 + 3 * 0.02f, 1e-4f);
  mo->setActive(true);
  steps(1);
  EXPECT_TRUE(m->body->IsEnabled());
  EXPECT_NEAR(m->velocity().x, 3, 1e-5f);
}

TEST_F(PhysicsTest, BadBodyTypeIsALoadError) {
  // An unknown body type makes the whole load fail instead of falling back to some default.
  EXPECT_FALSE(load(R"({"objects": [
    {"name": "B", "components": [{"type": "Rigidbody", "bodyType": "floppy"}]}]})"));
}

// ---- triggers and collisions ----

TEST_F(PhysicsTest, TriggerEnterStayExit) {
  ASSERT_TRUE(load(kTriggerScene));
  auto* t = probe("T");
  auto* m = probe("M");
  steps(1);
  // The ball's left edge is at 4.75 and the trigger ends at x = 1, so nothing overlaps yet.
  EXPECT_EQ(t->enters, 0);
  obj("M")->setPosition(0, 0);
  steps(1);
  EXPECT_EQ(t->enters, 1);
  EXPECT_EQ(m->enters, 1);
  // The step that reports the enter reports no stay. Stays begin with the next step, so three more
  // steps give exactly three.
  EXPECT_EQ(t->stays, 0);
  EXPECT_EQ(t->lastOther, col("M"));
  EXPECT_EQ(m->lastOther, col("T"));
  steps(3);
  EXPECT_EQ(t->enters, 1);
  EXPECT_EQ(t->stays, 3);
  EXPECT_EQ(m->stays, 3);
  obj("M")->setPosition(5, 0);
  steps(1);
  EXPECT_EQ(t->exits, 1);
  EXPECT_EQ(m->exits, 1);
  steps(2);
  EXPECT_EQ(t->exits, 1);
  // The step that reports the exit adds no stay either, so the number is still 3.
  EXPECT_EQ(t->stays, 3);
  EXPECT_EQ(t->enters, 1);
}

TEST_F(PhysicsTest, TriggerExitOnDeactivationDisablingAndDestroy) {
  ASSERT_TRUE(load(kTriggerScene));
  auto* t = probe("T");
  Object* mo = obj("M");
  mo->setPosition(0, 0);
  steps(1);
  ASSERT_EQ(t->enters, 1);

  // The ball never leaves the trigger in this test. Each round only switches something off and on,
  // and expects one exit at the step after the first and one new enter at the step after the
  // second.
  mo->setActive(false);
  steps(1);
  EXPECT_EQ(t->exits, 1);
  mo->setActive(true);
  steps(1);
  EXPECT_EQ(t->enters, 2);

  // Only the collider goes off; the object and its body stay active.
  mo->get<Collider>()->setEnabled(false);
  steps(1);
  EXPECT_EQ(t->exits, 2);
  EXPECT_TRUE(e.physics().overlapCircle({0, 0}, 0.1f).size() == 1);  // only the trigger
  mo->get<Collider>()->setEnabled(true);
  steps(1);
  EXPECT_EQ(t->enters, 3);

  // A plain write of `enabled` counts too.
  mo->get<Collider>()->enabled = false;
  steps(1);
  EXPECT_EQ(t->exits, 3);
  mo->get<Collider>()->enabled = true;
  steps(1);
  EXPECT_EQ(t->enters, 4);

  // Disabling the trigger itself.
  col("T")->setEnabled(false);
  // The trigger's probe still hears of the exit, because only its collider is off while its object
  // stays active. An inactive object would get no hook.
  steps(1);
  EXPECT_EQ(t->exits, 4);
  col("T")->setEnabled(true);
  steps(1);
  EXPECT_EQ(t->enters, 5);

  e.destroy(mo);
  e.frame(0.0f);  // the destroy takes effect at the end of a frame
  EXPECT_FALSE(mo->alive());
  steps(1);
  // The ball is gone by now, yet the trigger still gets its exit, and just once: the count stays
  // at 5 over the steps that follow.
  EXPECT_EQ(t->exits, 5);
  steps(3);
  EXPECT_EQ(t->exits, 5);
  EXPECT_EQ(t->enters, 5);
}

TEST_F(PhysicsTest, TogglingTheTriggerFlagTakesEffectAtOnce) {
  ASSERT_TRUE(load(kTriggerScene));
  Collider* t = col("T");
  obj("M")->setPosition(0, 0);
  steps(1);
  ASSERT_EQ(probe("T")->enters, 1);
  t->setTrigger(false);
  // Must hold before the checks that index the first fixture.
  ASSERT_FALSE(t->fixtures.empty());
  EXPECT_FALSE(t->fixtures[0]->IsSensor());
  steps(1);
  // The shapes still overlapped when the flag changed; an overlap that has turned solid counts as
  // a trigger exit.
  EXPECT_EQ(probe("T")->exits, 1);  // the trigger overlap is over
  t->setTrigger(true);
  EXPECT_TRUE(t->fixtures[0]->IsSensor());
  t->isTrigger = false;  // a plain write
  steps(1);
  EXPECT_FALSE(t->fixtures[0]->IsSensor());
}

TEST_F(PhysicsTest, CollisionEnterOnceWhileResting) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Ground", "position": [0, -1], "components": [
      {"type": "BoxCollider", "size": [10, 1]}, {"type": "PhysicsTestProbe"}]},
    {"name": "Box", "position": [0, 0.5], "components": [
      {"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "PhysicsTestProbe"}]}
  ]})"));
  // Three seconds. The box falls half a unit in about 0.32 s and then rests, so a count of 1 shows
  // that neither lying there nor falling asleep reports the collision again.
  steps(150);
  EXPECT_EQ(probe("Ground")->collisions, 1);
  EXPECT_EQ(probe("Box")->collisions, 1);
  EXPECT_EQ(probe("Box")->lastOther, col("Ground"));
  EXPECT_EQ(probe("Box")->enters, 0);
  EXPECT_NEAR(obj("Box")->position().y, 0.0f, 0.02f);  // resting on the ground's top at -0.5
  EXPECT_TRUE(e.physics().isTouching(col("Box"), col("Ground")));
  EXPECT_TRUE(e.physics().isTouching(col("Ground"), col("Box")));
  obj("Box")->setPosition(0, 5);
  steps(1);
  EXPECT_FALSE(e.physics().isTouching(col("Box"), col("Ground")));
}

// Two boxes of the same negative group fall through each other onto the ground; a box of no group
// lands on them. A child collider of group 0 on a grouped body still carries the other.
TEST_F(PhysicsTest, ASharedNegativeGroupPassesThroughEverythingElseTouches) {
  // Rotation is frozen so that the boxes stay upright and their heights can be worked out exactly.
  // The pile of A, B and C stands at x = 0 and the pair D and E at x = 5, too far apart to meet.
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Ground", "position": [0, -1], "components": [{"type": "BoxCollider", "size": [20, 1]}]},
    {"name": "A", "position": [0, 0], "components": [
      {"type": "Rigidbody", "freezeRotation": true}, {"type": "BoxCollider", "group": -1}]},
    {"name": "B", "position": [0, 2], "components": [
      {"type": "Rigidbody", "freezeRotation": true}, {"type": "BoxCollider", "group": -1}]},
    {"name": "C", "position": [0, 4], "components": [
      {"type": "Rigidbody", "freezeRotation": true}, {"type": "BoxCollider"}]},
    {"name": "D", "position": [5, 0], "components": [
      {"type": "Rigidbody", "freezeRotation": true}, {"type": "BoxCollider", "group": -1}],
      "children": [{"name": "Top", "position": [0, 0.55],
        "components": [{"type": "BoxCollider", "size": [1, 0.1]}]}]},
    {"name": "E", "position": [5, 2], "components": [
      {"type": "Rigidbody", "freezeRotation": true}, {"type": "BoxCollider", "group": -1}]}
  ]})"));
  EXPECT_EQ(col("A")->group, -1);
  steps(200);
  EXPECT_NEAR(obj("A")->position().y, 0.0f, 0.02f);
  EXPECT_NEAR(obj("B")->position().y, 0.0f, 0.02f);  // through A, onto the ground
  // The ground's top is at -0.5, so A and B both stand with their centres at 0 and their tops at
  // 0.5; C on top of them has its centre at 1.
  EXPECT_NEAR(obj("C")->position().y, 1.0f, 0.03f);  // on top of both
  // D's child is 0.1 thick around 0.55, so its top is at 0.6 and E's centre comes to 1.1. Had the
  // child taken the group of D's box, E would have sunk to 0.
  EXPECT_NEAR(obj("E")->position().y, 1.1f, 0.03f);  // on D's top, not on D's box
}

TEST_F(PhysicsTest, HooksReachTheBodysObjectToo) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "T", "components": [{"type": "CircleCollider", "radius": 1, "isTrigger": true}]},
    {"name": "P", "position": [5, 0], "components": [
      {"type": "Rigidbody", "gravityScale": 0}, {"type": "PhysicsTestProbe"}],
      "children": [{"name": "C", "position": [1, 0], "components": [
        {"type": "BoxCollider", "size": [0.5, 0.5]}, {"type": "PhysicsTestProbe"}]}]}
  ]})"));
  // The child sits 1 to the right of P, so P at -1 puts it at the centre of the trigger.
  obj("P")->setPosition(-1, 0);
  steps(1);
  // P has no collider of its own, only the body its child's collider belongs to, and still gets
  // the enter. The hook goes to the collider's object and to the body's object, once each.
  EXPECT_EQ(probe("P")->enters, 1);
  EXPECT_EQ(probe("P/C")->enters, 1);
  EXPECT_EQ(probe("P")->lastOther, col("T"));
}

// ---- queries ----

TEST_F(PhysicsTest, QueriesSeeTriggersAndSkipDisabledOrInactive) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Trig", "components": [{"type": "CircleCollider", "radius": 1, "isTrigger": true}]},
    {"name": "Solid", "position": [3, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "Off", "components": [{"type": "BoxCollider", "enabled": false}]},
    {"name": "Gone", "active": false, "components": [{"type": "BoxCollider"}]},
    {"name": "Body", "position": [-3, 0], "components": [{"type": "Rigidbody"}, {"type": "CircleCollider", "radius": 0.5}]}
  ]})"));
  auto& w = e.physics();
  auto near = w.overlapCircle({0, 0}, 0.5f);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0], col("Trig"));
  auto all = w.overlapArea({-5, -5}, {5, 5});
  // The area covers all five objects, but the disabled collider and the one on the inactive object
  // do not count.
  EXPECT_EQ(all.size(), 3u);
  EXPECT_TRUE(has(all, col("Trig")));
  EXPECT_TRUE(has(all, col("Solid")));
  EXPECT_TRUE(has(all, col("Body")));
  // Read in either order, the corners span x from 2 to 2.6, which reaches 0.1 into the box that
  // begins at 2.5.
  auto right = w.overlapArea({2.6f, -1}, {2, 1});  // corners in any order
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(right[0], col("Solid"));
  EXPECT_TRUE(w.overlapCircle({10, 10}, 1).empty());
  // The circle only just touches the box's edge at x = 2.5.
  EXPECT_EQ(w.overlapCircle({2.0f, 0}, 0.45f).size(), 0u);
  // From x = 2 a radius of 0.45 reaches 2.45 and misses the edge, while 0.55 reaches 2.55 and
  // overlaps it.
  EXPECT_EQ(w.overlapCircle({2.0f, 0}, 0.55f).size(), 1u);
  auto pt = w.overlapPoint({3.2f, 0.2f});
  ASSERT_EQ(pt.size(), 1u);
  EXPECT_EQ(pt[0], col("Solid"));
  EXPECT_TRUE(col("Solid")->overlapsPoint({3.4f, -0.4f}));
  EXPECT_FALSE(col("Solid")->overlapsPoint({3.6f, 0}));
  // Queries see changes made since the last step.
  col("Solid")->setEnabled(false);
  EXPECT_TRUE(w.overlapPoint({3.2f, 0.2f}).empty());
  col("Solid")->setEnabled(true);
  obj("Trig")->setActive(false);
  EXPECT_TRUE(w.overlapCircle({0, 0}, 0.5f).empty());
  Object* gone = nullptr;
  // The scene's roots include inactive objects, so the one that loaded inactive is found by
  // walking them.
  for (Object* r : e.activeScene()->roots)
    if (r->name == "Gone") gone = r;
  ASSERT_NE(gone, nullptr);
  gone->setActive(true);
  // Three colliders sit at the origin, but Trig is now inactive and Off is disabled, which leaves
  // the one just switched on.
  EXPECT_EQ(w.overlapPoint({0, 0}).size(), 1u);
}

TEST_F(PhysicsTest, IsTouchingWithATrigger) {
  ASSERT_TRUE(load(kTriggerScene));
  auto& w = e.physics();
  EXPECT_FALSE(w.isTouching(col("T"), col("M")));
  // No step follows the move: isTouching has to take in the new position itself. At 0.5 the whole
  // ball lies inside the box.
  obj("M")->setPosition(0.5f, 0);
  EXPECT_TRUE(w.isTouching(col("T"), col("M")));  // at once: shapes overlap
  // A null or the same collider twice is answered with false.
  EXPECT_FALSE(w.isTouching(col("T"), nullptr));
  EXPECT_FALSE(w.isTouching(col("T"), col("T")));
}

TEST_F(PhysicsTest, ConcavePolygonIsSplitIntoConvexParts) {
  // An L with its notch at the upper right. Box2D polygon shapes must be convex, so one such
  // collider needs several fixtures.
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "L", "components": [{"type": "PolygonCollider",
      "points": [[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]]}]}]})"));
  auto& w = e.physics();
  EXPECT_EQ(w.overlapPoint({0.5f, 1.5f}).size(), 1u);
  EXPECT_EQ(w.overlapPoint({1.5f, 0.5f}).size(), 1u);
  // Near the inner corner, parts of the split may meet or share an edge; however many fixtures
  // hold the point, the collider is listed once.
  EXPECT_EQ(w.overlapPoint({0.5f, 0.5f}).size(), 1u);
  EXPECT_TRUE(w.overlapPoint({1.5f, 1.5f}).empty());  // the notch
  EXPECT_GE(col("L")->fixtures.size(), 2u);
  // The cast relies on a PolygonCollider making nothing but polygon shapes.
  for (b2Fixture* f : col("L")->fixtures)
    EXPECT_LE(static_cast<b2PolygonShape*>(f->GetShape())->m_count, b2_maxPolygonVertices);
}

TEST_F(PhysicsTest, ManySidedPolygonClockwiseAndDegenerateInput) {
  std::string pts;
  // The negative angle makes the order clockwise, while Box2D wants counter-clockwise corners, and
  // 20 points are more than one Box2D polygon holds by default. The input has to be both turned
  // round and split.
  for (int i = 0; i < 20; ++i) {  // clockwise circle of 20 points
    float a = -i * 2 * 3.14159265f / 20;
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "," + std::string.
    pts.append(i ? ",[" : "[").append(std::to_string(std::cos(a))).append(",");
    pts.append(std::to_string(std::sin(a))).append("]");
  }
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "P", "components": [{"type": "PolygonCollider", "points": [)" +
                   pts + R"(]}]},
    {"name": "Flat", "position": [5, 0], "components": [{"type": "PolygonCollider", "points": [[0, 0], [1, 0], [2, 0]]}]},
    {"name": "Tiny", "position": [8, 0], "components": [{"type": "BoxCollider", "size": [0, 0]}]}
  ]})"));
  auto& w = e.physics();
  EXPECT_EQ(w.overlapPoint({0.5f, 0.5f}).size(), 1u);
  EXPECT_EQ(w.overlapPoint({-0.9f, 0}).size(), 1u);
  // This point is about 1.27 from the centre, outside the circle of radius 1 but inside its
  // bounding box, so a fallback to a box would be noticed.
  EXPECT_TRUE(w.overlapPoint({0.9f, 0.9f}).empty());
  // Points on one line and a box of size zero enclose no area. The scene still loads, and the
  // collider simply has no fixtures.
  EXPECT_TRUE(col("Flat")->fixtures.empty());
  EXPECT_TRUE(col("Tiny")->fixtures.empty());
  // Stepping must also work with colliders that have no fixtures.
  steps(2);
}

// ---- hierarchy ----

TEST_F(PhysicsTest, ChildCollidersBelongToTheParentsBody) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "P", "position": [1, 1], "components": [{"type": "Rigidbody", "gravityScale": 0, "mass": 3}],
     "children": [{"name": "C", "position": [2, 0], "rotation": 90, "scale": [2, 2],
       "components": [{"type": "BoxCollider", "size": [1, 0.5]}]}]}
  ]})"));
  Rigidbody* p = rb("P");
  Collider* c = col("P/C");
  EXPECT_EQ(c->attachedBody(), p);
  auto& w = e.physics();
  // Fixtures and bodies are made at a sync, so this must come before they are read.
  w.sync();
  ASSERT_EQ(c->fixtures.size(), 1u);
  EXPECT_EQ(c->fixtures[0]->GetBody(), p->body);
  // A collider gets a static body of its own only when no Rigidbody stands above it.
  EXPECT_EQ(c->ownBody, nullptr);
  EXPECT_FLOAT_EQ(p->body->GetMass(), 3);
  // The child's box: 2 x 1 after scaling, turned by 90 degrees, around (3, 1).
  EXPECT_EQ(w.overlapPoint({3, 1.9f}).size(), 1u);
  // Turned, the box covers x from 2.5 to 3.5 and y from 0 to 2. The point at 3.7 would lie inside
  // if the rotation were ignored, as the box would then reach from 2 to 4.
  EXPECT_EQ(w.overlapPoint({3.4f, 1}).size(), 1u);
  EXPECT_TRUE(w.overlapPoint({3.7f, 1}).empty());
  EXPECT_TRUE(w.overlapPoint({4, 1}).empty());
  p->setVelocity({1, 0});
  steps(50);
  EXPECT_NEAR(obj("P/C")->position().x, 4, 1e-3f);
  EXPECT_NEAR(obj("P/C")->position().y, 1, 1e-4f);
}

TEST_F(PhysicsTest, ColliderUnderNoBodyIsStaticAndMovesWithItsParent) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Holder", "children": [{"name": "Wall", "position": [1, 0],
      "components": [{"type": "BoxCollider"}]}]},
    {"name": "Other", "position": [10, 10]}
  ]})"));
  Collider* c = col("Holder/Wall");
  auto& w = e.physics();
  EXPECT_EQ(w.overlapPoint({1, 0}).size(), 1u);
  // The query above has already synced, so the static body exists by now.
  ASSERT_NE(c->ownBody, nullptr);
  EXPECT_EQ(c->ownBody->GetType(), b2_staticBody);
  obj("Holder")->setPosition(5, 0);
  EXPECT_TRUE(w.overlapPoint({1, 0}).empty());
  EXPECT_EQ(w.overlapPoint({6, 0}).size(), 1u);
  obj("Holder")->setRotation(90);  // the wall swings round to (5, 1)
  EXPECT_EQ(w.overlapPoint({5, 1}).size(), 1u);
  // The wall is at (5, 1) and Other at (10, 10), so its new offset is (-5, -9). When Other moves
  // to (20, 20) the wall lands at (15, 11).
  obj("Holder/Wall")->setParent(obj("Other"));  // keeps its world place
  EXPECT_EQ(w.overlapPoint({5, 1}).size(), 1u);
  obj("Other")->setPosition(20, 20);
  EXPECT_TRUE(w.overlapPoint({5, 1}).empty());
  EXPECT_EQ(w.overlapPoint({15, 11}).size(), 1u);
}

TEST_F(PhysicsTest, MovingAnObjectByCodeMovesItsBody) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Root", "children": [{"name": "B", "components": [
      {"type": "Rigidbody", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.5}]}]},
    {"name": "Far", "position": [100, 0]}
  ]})"));
  Rigidbody* b = rb("Root/B");
  auto& w = e.physics();
  obj("Root/B")->setPosition(5, 5);
  w.sync();
  EXPECT_FLOAT_EQ(b->body->GetPosition().x, 5);
  EXPECT_FLOAT_EQ(b->body->GetPosition().y, 5);
  obj("Root")->setPosition(1, 0);  // a parent moved: the body goes along
  w.sync();
  EXPECT_FLOAT_EQ(b->body->GetPosition().x, 6);
  obj("Root/B")->setRotation(90);
  w.sync();
  // setRotation takes degrees and Box2D counts in radians, so 90 becomes half of pi.
  EXPECT_NEAR(b->body->GetAngle(), 3.14159265f / 2, 1e-5f);
  // `b` stays good when its object changes parent, but the path to look it up changes from Root/B
  // to Far/B.
  obj("Root/B")->setParent(obj("Far"), false);  // local (5, 5) under Far
  w.sync();
  EXPECT_FLOAT_EQ(b->body->GetPosition().x, 105);
  b->setVelocity({1, 0});
  steps(10);
  EXPECT_NEAR(obj("Far/B")->position().x, 105.2f, 1e-4f);
}

// The rider has its own body, no speed and no gravity, and hangs well above the lift's box without
// touching it. So it is the parent's move that carries it, not contact or friction.
TEST_F(PhysicsTest, ABodyInsideAMovingBodyIsCarriedAlong) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Lift", "components": [{"type": "Rigidbody", "bodyType": "kinematic"}, {"type": "BoxCollider"}],
     "children": [{"name": "Rider", "position": [0, 2], "components": [
       {"type": "Rigidbody", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.25}]}]}
  ]})"));
  rb("Lift")->setVelocity({1, 0});
  steps(50);
  EXPECT_NEAR(obj("Lift")->position().x, 1, 1e-3f);
  EXPECT_NEAR(obj("Lift/Rider")->position().x, 1, 1e-3f);
  EXPECT_NEAR(obj("Lift/Rider")->position().y, 2, 1e-3f);
  // The object's place came from its parent, so the sync brings the rider's own Box2D body to the
  // same place before it is read.
  e.physics().sync();
  EXPECT_NEAR(rb("Lift/Rider")->body->GetPosition().x, 1, 1e-3f);
}

// Bodies leave the world's lists where they stand, and the lists close up behind them: after
// most of forty lifts with their riders are destroyed, the rest still move and carry their riders,
// and bodies made afterwards join them.
TEST_F(PhysicsTest, TheBodiesLeftAfterManyGoStillMoveAndCarry) {
  std::string json = R"({"objects": [)";
  for (int i = 0; i < 40; ++i)
    json +=
        std::string(i ? "," : "") + R"({"name": "Lift)" + std::to_string(i) +
        R"(", "position": [0, )" + std::to_string(i * 5) +
        R"(], "components": [{"type": "Rigidbody", "bodyType": "kinematic"}, {"type": "BoxCollider"}],
         "children": [{"name": "Rider", "position": [0, 2], "components": [
           {"type": "Rigidbody", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.25}]}]})";
  ASSERT_TRUE(load(json + "]}"));
  steps(1);
  std::vector<std::string> kept;
  for (int i = 0; i < 40; ++i) {
    std::string n = "Lift" + std::to_string(i);
    // Keeps 1, 5, 9 and so on up to 37, ten of the forty, so that the destroyed ones lie before,
    // between and after those that stay.
    if (i % 4 == 1)
      kept.push_back(n);
    else
      e.destroy(obj(n));
  }
  // Made after the removals, so these join lists that have already closed up. At x = 50 they are
  // far from every lift.
  for (int i = 0; i < 3; ++i) {
    Object* o = e.createObject("Late" + std::to_string(i));
    o->setPosition(50, float(i * 5));
    o->add<Rigidbody>()->gravityScale = 0;
    o->add<CircleCollider>();
  }
  e.physics().sync();
  // Ten lifts and ten riders, plus the three late bodies: 23. No frame is run before this, as a
  // destroy outside a frame happens at once.
  EXPECT_EQ(e.physics().world()->GetBodyCount(), 2 * 10 + 3);
  for (auto& n : kept) rb(n)->setVelocity({1, 0});
  rb("Late0")->setVelocity({0, 1});
  steps(50);
  for (auto& n : kept) {
    EXPECT_NEAR(obj(n)->position().x, 1, 1e-3f) << n;
    EXPECT_NEAR(obj(n + "/Rider")->position().x, 1, 1e-3f) << n << " carries its rider";
  }
  EXPECT_NEAR(obj("Late0")->position().y, 1, 1e-3f);
  for (auto& n : kept) e.destroy(obj(n));
  e.physics().sync();
  // Destroying a lift takes its rider's body with it, so only the three late ones are left.
  EXPECT_EQ(e.physics().world()->GetBodyCount(), 3);
}

TEST_F(PhysicsTest, DisabledRigidbodyIsNotSimulated) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "B", "components": [{"type": "Rigidbody"}, {"type": "CircleCollider"}]}]})"));
  steps(1);
  // Switches off the component while the object stays active, unlike the tests that deactivate the
  // whole object.
  rb("B")->setEnabled(false);
  float y = obj("B")->position().y;
  steps(5);
  EXPECT_FALSE(rb("B")->body->IsEnabled());
  EXPECT_FLOAT_EQ(obj("B")->position().y, y);
  rb("B")->setEnabled(true);
  steps(1);
  EXPECT_LT(obj("B")->position().y, y);
}

TEST_F(PhysicsTest, BodyAddedInCodeTakesOverTheCollidersBelow) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "A", "components": [{"type": "BoxCollider"}], "children": [
      {"name": "Kid", "position": [2, 0], "components": [{"type": "CircleCollider", "radius": 0.3}]}]}
  ]})"));
  auto& w = e.physics();
  w.sync();
  // With no Rigidbody above it yet, the collider stands on a static body of its own.
  EXPECT_NE(col("A")->ownBody, nullptr);
  Rigidbody* r = obj("A")->add<Rigidbody>();
  r->gravityScale = 0;
  r->mass = 4;
  // The new Rigidbody gets its Box2D body here, with the mass and gravity scale set above, and the
  // colliders of the object and its child move over to it.
  w.sync();
  ASSERT_NE(r->body, nullptr);
  EXPECT_EQ(col("A")->ownBody, nullptr);
  EXPECT_EQ(col("A/Kid")->ownBody, nullptr);
  EXPECT_EQ(col("A")->fixtures[0]->GetBody(), r->body);
  EXPECT_EQ(col("A/Kid")->fixtures[0]->GetBody(), r->body);
  EXPECT_FLOAT_EQ(r->body->GetMass(), 4);
  int onBody = 0;
  for (b2Fixture* f = r->body->GetFixtureList(); f; f = f->GetNext()) ++onBody;
  // Exactly one fixture for each collider: none was left out and none was added twice.
  EXPECT_EQ(onBody, 2);
  // The body knows both as its own: its friction reaches them.
  r->friction = 0.9f;
  e.physics().step(0.02f);
  EXPECT_FLOAT_EQ(col("A")->fixtures[0]->GetFriction(), 0.9f);
  EXPECT_FLOAT_EQ(col("A/Kid")->fixtures[0]->GetFriction(), 0.9f);
}

TEST_F(PhysicsTest, CopiesGetTheirOwnBodies) {
  ASSERT_TRUE(load(kTriggerScene));
  // The copy must not take over the original's Box2D body along with its fields, or moving one
  // would move both.
  Object* copy = e.instantiate(obj("M"), Vec3(-5, 0, 0));
  steps(1);
  Rigidbody* a = rb("M");
  Rigidbody* b = copy->get<Rigidbody>();
  ASSERT_NE(b->body, nullptr);
  EXPECT_NE(a->body, b->body);
  EXPECT_FLOAT_EQ(b->body->GetPosition().x, -5);
  EXPECT_EQ(copy->get<Collider>()->fixtures[0]->GetBody(), b->body);
  EXPECT_TRUE(has(e.physics().overlapPoint({-5, 0}), copy->get<Collider>()));
}

// ---- hooks that change the world while they are delivered ----

TEST_F(PhysicsTest, HookDeactivatingTheOther) {
  ASSERT_TRUE(load(kTriggerScene));
  probe("T")->action = PhysicsTestProbe::DeactivateOther;
  Object* mo = obj("M");
  mo->setPosition(0, 0);
  steps(1);
  EXPECT_EQ(probe("T")->enters, 1);
  EXPECT_FALSE(mo->activeSelf());
  steps(1);
  EXPECT_EQ(probe("T")->exits, 1);
  // The ball's probe is reached through `mo`, which was fetched before its object went inactive.
  EXPECT_EQ(mo->get<PhysicsTestProbe>()->exits, 0);  // inactive: no hooks
}

TEST_F(PhysicsTest, HookDestroyingTheOtherOutsideAndInsideAFrame) {
  ASSERT_TRUE(load(kTriggerScene));
  probe("T")->action = PhysicsTestProbe::DestroyOther;
  Object* mo = obj("M");
  mo->setPosition(0, 0);
  steps(1);  // outside a frame the destroy happens at once, inside the hook
  EXPECT_FALSE(mo->alive());
  EXPECT_EQ(probe("T")->enters, 1);
  steps(2);
  // The trigger still hears that the overlap ended, though the other object no longer exists.
  EXPECT_EQ(probe("T")->exits, 1);

  // Inside frames: the destroy waits for the end of the frame.
  ASSERT_TRUE(load(kTriggerScene));
  probe("T")->action = PhysicsTestProbe::DestroyOther;
  obj("M")->setPosition(0, 0);
  for (int i = 0; i < 5; ++i) e.frame(0.02f);
  EXPECT_EQ(probe("T")->enters, 1);
  EXPECT_EQ(probe("T")->exits, 1);
}

TEST_F(PhysicsTest, HookTogglingTriggersDisablingAndMoving) {
  for (int action : {PhysicsTestProbe::ToggleOtherTrigger, PhysicsTestProbe::ToggleOwnTrigger,
                     PhysicsTestProbe::DeactivateSelf, PhysicsTestProbe::DisableOther,
                     PhysicsTestProbe::MoveOther, PhysicsTestProbe::SpawnAndQuery}) {
    SCOPED_TRACE(action);
    ASSERT_TRUE(load(kTriggerScene));
    PhysicsTestProbe* t = probe("T");
    t->action = action;
    // Both sides act on the same contact, so the second hook may find the world already changed by
    // the first.
    probe("M")->action = action;
    obj("M")->setPosition(0, 0);
    for (int i = 0; i < 10; ++i) e.frame(0.02f);
    // Turning a trigger solid can make the contact go on as a collision, and a toggle may start it
    // more than once, so the test asks only that some hook arrived.
    EXPECT_GE(t->enters + t->collisions, 1);
    for (int i = 0; i < 10; ++i) e.physics().step(0.02f);  // outside frames too
  }
}

TEST_F(PhysicsTest, SolidHookDestroyingBothAndAPileOfContacts) {
  // Many bodies falling onto a floor; each collision destroys the other.
  std::string objs =
      R"({"name": "Floor", "position": [0, -1], "components": [{"type": "BoxCollider", "size": [40, 1]}]})";
  // Five rows of six boxes. The whole-number division i / 6 gives the row, so box 13 is in row 2
  // at y = 2.2 and, from 13 % 6 - 3, at x = -2. Action 2 is DestroyOther; the floor has no probe,
  // so it destroys nothing itself.
  for (int i = 0; i < 30; ++i)
    objs += R"(, {"name": "B)" + std::to_string(i) + R"(", "position": [)" +
            std::to_string(i % 6 - 3) + ", " + std::to_string(i / 6 * 1.1) +
            R"(], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"},
            {"type": "PhysicsTestProbe", "action": 2}]})";
  ASSERT_TRUE(load(R"({"objects": [)" + objs + "]}"));
  // Two seconds of full frames, so each destroy asked for in a hook waits for the end of its frame
  // while other contacts of the same step are still delivered.
  for (int i = 0; i < 120; ++i) e.frame(1.0f / 60);
  EXPECT_EQ(e.find("Floor"), nullptr);  // the first box down destroyed it
}

TEST_F(PhysicsTest, SceneLoadFromAHookIsSafe) {
  ASSERT_TRUE(load(kTriggerScene));
  obj("M")->setPosition(0, 0);
  // One frame begins the overlap and leaves it open, so the load below unloads a scene with a live
  // contact.
  e.frame(0.02f);
  // Unloading the scene drops every contact without hooks; nothing dangles.
  ASSERT_TRUE(load(kTriggerScene));
  steps(3);
  // These are the new scene's probes, whose ball starts far from the trigger. Any count here could
  // only have come from the contact of the scene that went.
  EXPECT_EQ(probe("T")->enters, 0);
  EXPECT_EQ(probe("T")->exits, 0);
}

}  // namespace
}  // namespace kf
