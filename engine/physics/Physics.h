// 2D physics on Box2D 2.4. Components describe bodies and colliders; the
// PhysicsWorld owns the Box2D world, keeps it in step with the objects and
// turns Box2D's contacts into the engine's trigger and collision hooks.
//
// Box2D locks its world inside callbacks, so no game hook ever runs there:
// contacts are read after each step and delivered once the step is over, and
// whatever behaviours change in those hooks is applied before the next step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

class b2World;
class b2Body;
class b2Fixture;

namespace kf {

class PhysicsWorld;

enum class BodyType { Static, Kinematic, Dynamic };

class Rigidbody : public Component {
 public:
  BodyType type = BodyType::Dynamic;  // scene files: "static", "kinematic", "dynamic"
  float mass = 1;                     // kg; the colliders' density follows from it
  float gravityScale = 1;
  bool freezeRotation = false;
  bool bullet = false;  // continuous collision for fast bodies
  float linearDamping = 0;
  float friction = 0.4f;  // applied to the colliders of this body
  float bounciness = 0;

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  float angularVelocity() const;
  void setAngularVelocity(float degPerSecond);
  // A force applied over the next step: velocity change = force / mass x step.
  void addForce(Vec2 force);
  void addImpulse(Vec2 impulse);  // velocity change = impulse / mass, at once
  void setType(BodyType t);
  void setGravityScale(float g);
  bool isAwake() const;

  // Engine-side state.
  b2Body* body = nullptr;
  Vec2 pendingForce;
  Vec2 storedVelocity;  // velocity kept while the body is not in the world
  float storedAngular = 0;
  // Where its object stood when the last step began and right after that step moved it (world
  // position and degrees): a window draws it between the two (Engine::interpolateDraw). `step` is
  // the engine's count of that step (0 for none noted yet), `began` that of the step whose start
  // was noted: a body made within a step has no start, and is drawn where it is.
  struct StepPoses {
    Vec2 from, to;
    float fromDeg = 0, toDeg = 0;
    uint64_t began = 0, step = 0;
  } stepPoses;

  void onAttach() override;
  void onActivated() override;
  void onDeactivated() override;
  void onEnabledChanged() override;  // a disabled Rigidbody's body is not simulated
  void onTransformChanged() override;
  void onRemoved() override;
  Rigidbody() = default;
  Rigidbody(const Rigidbody& o);  // a copy gets its own Box2D body

 private:
  // The world's bookkeeping, kept by the physics internals alone.
  friend class BodySync;
  friend class PhysicsWorld;
  // First what every step reads of every body (before it: the fields above against applied_;
  // after it: the pose), so that it lies in as few cache lines as it can beside `body`.
  struct Applied {
    BodyType type = BodyType::Dynamic;
    float mass = 1, gravityScale = 1, linearDamping = 0, friction = 0.4f, bounciness = 0;
    bool freezeRotation = false, bullet = false;
  } applied_;                                    // what the Box2D body holds now
  float syncX_ = 0, syncY_ = 0, syncAngle_ = 0;  // pose last exchanged with the object
  int depth_ = 0;                                // how many bodies lie above this one
  bool written_ = false;                         // its pose was written to the object this step
  bool activated_ = false;                       // first activated in a live scene
  bool queued_ = false;                          // waiting in the world's sync queue
  bool moved_ = false;                           // moved by code: teleport at the next sync
  bool removed_ = false;
  bool massDirty_ = false;
  std::vector<Collider*> attached_;  // colliders whose fixtures are on `body`
  Rigidbody* parentBody_ = nullptr;  // the nearest body above this one (nested bodies)
  int childBodies_ = 0;              // bodies whose parentBody_ this is
  // Where it sits in the world's lists, so that leaving them takes no search.
  size_t listSlot_ = 0, queueSlot_ = 0, massSlot_ = 0;
};

class Collider : public Component {
 public:
  Vec2 offset;
  bool isTrigger = false;
  // Colliders that share a negative group never touch each other (two characters that walk
  // through one another); 0, the default, and positive groups touch everything.
  int group = 0;

  void setTrigger(bool on);
  // The body this collider belongs to: its own object's, or the nearest above.
  Rigidbody* attachedBody() const;
  // Centre of the collider in world space.
  Vec2 worldCenter() const;
  bool overlapsPoint(Vec2 world) const;

  // Engine-side state.
  std::vector<b2Fixture*> fixtures;
  b2Body* ownBody = nullptr;  // a static body made for colliders under no body

  Collider() = default;
  Collider(const Collider& o);
  ~Collider() override;  // drops the world's last references to it

  void onAttach() override;
  void onActivated() override;
  void onDeactivated() override;
  void onEnabledChanged() override;
  void onTransformChanged() override;
  void onRemoved() override;
  // Rebuilds the Box2D shapes after a change of size or offset.
  void rebuild();

 private:
  // The world's bookkeeping, kept by the physics internals alone.
  friend class BodySync;
  friend class ContactTracker;
  friend class PhysicsWorld;
  Rigidbody* owner_ = nullptr;  // the body `fixtures` are on (null: own body or none)
  uint32_t id_ = 0;             // creation order: contact hooks are delivered in it
  bool activated_ = false;      // first activated in a live scene
  bool queued_ = false;
  bool moved_ = false;
  bool removed_ = false;
  bool shapeDirty_ = false;  // rebuild the shapes at the next sync
  bool listed_ = false;      // in the world's collider list
  bool appliedEnabled_ = false;
  bool appliedTrigger_ = false;
  float rel_[6] = {};  // the collider's frame in its body's frame when the shapes were built
  size_t listSlot_ = 0, queueSlot_ = 0;  // where it sits in the world's lists
};

class BoxCollider : public Collider {
 public:
  Vec2 size{1, 1};
};
class CircleCollider : public Collider {
 public:
  float radius = 0.5f;
};
class PolygonCollider : public Collider {
 public:
  std::vector<Vec2> points;  // local, convex or not (split into convex parts)
};

// Adds its force to the body every step.
class ConstantForce : public Component {
 public:
  Vec2 force;

  ConstantForce() = default;
  ConstantForce(const ConstantForce& o) : Component(o), force(o.force) {}
  void onActivated() override;
  void onRemoved() override;

 private:
  friend class PhysicsWorld;
  Rigidbody* body_ = nullptr;  // the Rigidbody of its object, found at the first step
  bool listed_ = false;
  size_t slot_ = 0;  // its place in the world's list of forces: leaving it takes no search
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();

  // One process-wide gravity, (0, -9.81) at start; it survives scene loads.
  static Vec2 gravity;

  // One fixed step: pending transforms to bodies, forces, the Box2D step,
  // bodies back to transforms, then the contact hooks.
  void step(float dt);
  // Called in each step right after the bodies' poses are back on their objects, before any
  // contact hook can move one (the engine notes the poses a window draws between).
  std::function<void()> posesWritten;
  // Every Rigidbody that has a Box2D body, in the order they were made; a removed one may leave
  // a null.
  const std::vector<Rigidbody*>& bodies() const;

  // Queries see triggers. Only colliders on active objects and enabled count.
  std::vector<Collider*> overlapCircle(Vec2 center, float radius) const;
  std::vector<Collider*> overlapArea(Vec2 cornerA, Vec2 cornerB) const;
  std::vector<Collider*> overlapPoint(Vec2 p) const;
  // Moves on whenever a query's answer may have changed: a step, or a body or fixture made, moved
  // or taken out. A point where nothing at all lay (emptyAt) stays empty until it moves on,
  // whatever flags game code writes.
  uint64_t revision() const;
  bool emptyAt(Vec2 p) const;  // no fixture's box holds `p` (after a sync, as the queries)
  bool isTouching(const Collider* a, const Collider* b) const;

  // Called by the components (and the engine) as objects come and go.
  void addBody(Rigidbody* rb);
  void removeBody(Rigidbody* rb);
  void addCollider(Collider* c);
  void removeCollider(Collider* c);
  void transformMoved(Object* o);  // code moved `o`: move the bodies in its subtree
  void clear();                    // scene unload
  // A whole scene unloading: when every body, collider and force belongs to an object `going`
  // holds, they are all taken out at once and the Box2D world made anew, empty (one free of its
  // memory, not one removal per body); true then. Else false, and nothing done: each then goes
  // by itself as its object does.
  bool dropAllIf(const std::function<bool(const Object*)>& going);

  // Applies every change queued by the components (activation, enabled and
  // trigger flags, moves, new shapes) to Box2D now. Done before each step and
  // each query; never while Box2D is locked.
  void sync();
  // Components queue themselves for the next sync.
  void markDirty(Rigidbody* rb);
  void markDirty(Collider* c);
  void addConstantForce(ConstantForce* f);
  void removeConstantForce(ConstantForce* f);
  void forget(Collider* c);        // `c` is being freed: no hook may name it any more
  static PhysicsWorld* current();  // the live engine's world, or null
  static void setCurrent(PhysicsWorld* w) { current_ = w; }  // by the runtime

  b2World* world() { return world_.get(); }
  // Milliseconds spent in step() so far, all but the contact hooks it calls (the benchmarks hold
  // a frame against it).
  double stepMilliseconds() const { return stepMs_; }

 private:
  struct Impl;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Impl> impl_;
  double stepMs_ = 0;
  static inline PhysicsWorld* current_ = nullptr;
};

}  // namespace kf
