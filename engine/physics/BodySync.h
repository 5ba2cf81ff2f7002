// Keeps Box2D in step with the physics components.
//
// Components never touch Box2D from their hooks: they queue themselves
// (activation, deactivation, enabled changes, moves by code) and sync()
// applies the queue before every step and every query, never while Box2D is
// locked. A component is first built when it is first activated in a live
// scene, so templates and objects still being loaded never reach Box2D.
//
// Each collider's shapes are built in the frame of the body it belongs to
// (the nearest Rigidbody above, or a static body of its own) from the
// object's world transform, so child colliders keep their place, rotation
// and scale; the body's mass is then set to Rigidbody::mass exactly. After a
// step the bodies' poses go back to their objects, inner bodies first, so a
// body inside a moving body is carried along as a child object is.
//
// A solid moved by code (a collider with no body or a static or kinematic
// body, set to a new place, or a collider moved within its body) is a moving
// solid to what touches it: every body touching it, or overlapping where it
// went, is woken, so that a hero on a slab dragged away falls at once; and a
// body resting on top of it is carried up or down with it (with what rests on
// that body in turn), as a lift carries, so that a rising solid never passes
// through what stands on it. A solid put somewhere else at one go (more than
// a unit in one sync: a room laid out again) carries nothing, and neither
// is a body carried that code has just put in its own place. Sideways motion is not carried: a
// solid slides out from under a body, and one moved into a body pushes it out.
#pragma once

#include <box2d/b2_fixture.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace kf {

class Collider;
class ContactTracker;
class Object;
class Rigidbody;

constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// Every fixture the engine makes carries its Collider.
inline Collider* colliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

class BodySync {
 public:
  // A 2D affine map (x, y) -> (a x + c y + tx, b x + d y + ty).
  struct Frame {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  };

  // Fixtures that come and go tell `contacts` which pairs end.
  BodySync(b2World& world, ContactTracker& contacts) : world_(world), contacts_(contacts) {}

  // Called by the world as components come and go; each queues its part.
  void addBody(Rigidbody* rb);
  void addCollider(Collider* c);  // also gives it its activation id
  void removeBody(Rigidbody* rb);
  void removeCollider(Collider* c);
  // When every body and collider it knows (made, listed or queued) belongs to an object `going`
  // holds: each is marked removed, with no Box2D body or fixture left, and the lists emptied,
  // so the caller can throw the whole Box2D world away at once. Else false, and nothing done.
  bool dropAllIf(const std::function<bool(const Object*)>& going);
  void transformMoved(Object* o);  // code moved `o`: move the bodies in its subtree
  void queue(Rigidbody* rb);
  void queue(Collider* c);

  // Applies the queue to Box2D now. A no-op while Box2D is locked (then it
  // waits for the next step) and when called again from inside itself.
  void sync();
  // Before a step: the fields game code wrote straight into the components
  // (trigger and enabled flags, body settings), the queue, and the forces
  // added to the bodies for this step.
  void beforeStep();
  // After a step: the bodies' poses to their objects.
  void writeBack();

  // Brings the Box2D body in line with the settings in `rb`'s fields.
  static void applySettings(Rigidbody* rb);
  // Whether `rb`'s fields differ from what its body holds (applySettings would do anything).
  static bool settingsChanged(const Rigidbody* rb);

  // Every Rigidbody with a b2Body, in the order they were made; a removed one leaves a null
  // until the list is closed up.
  const std::vector<Rigidbody*>& bodies() const { return bodies_; }
  // Moves on whenever bodies or fixtures may have been made, moved or taken out by this side
  // (a sync that did anything, a removal); the world moves it on at each step too.
  uint64_t revision = 0;

 private:
  void markMass(Rigidbody* rb);
  static void applyMass(Rigidbody* rb);
  void createBody(Rigidbody* rb, bool enabled);
  void queueSubtree(Object* o, Rigidbody* self);
  void updateParentBody(Rigidbody* rb);
  void rebuildNested();
  void teleport(Rigidbody* rb);
  // Before `body` (only the fixtures of `only` when given) moves from `from` to `to`: wakes the
  // bodies touching it and notes the carry of those resting on it.
  void movingSolid(b2Body* body, const Collider* only, const Frame& from, const Frame& to);
  // After such a move: wakes the bodies overlapping where it went.
  void wakeOverlapping(b2Body* body, const Collider* only);
  void noteCarry(b2Body* b, float along);
  // Moves every body noted by its carry along "up", and what rests on it with it.
  void applyCarries();
  void syncBody(Rigidbody* rb);
  void syncCollider(Collider* c);
  void detach(Collider* c);
  void destroyFixtures(Collider* c);
  void buildShapes(Collider* c, b2Body* body, Rigidbody* rb, const float rel[6]);
  void applyTrigger(Collider* c);
  void setParentBody(Rigidbody* rb, Rigidbody* parent);
  template <class T>
  static void unlist(std::vector<T*>& v, size_t& gaps, T* x);
  void unlistBody(Rigidbody* rb);
  void unlistCollider(Collider* c);

  // The lists keep their order (what is done in it reaches Box2D in it, so runs repeat): one
  // leaving is nulled at the place it knows, and the list is closed up once half of it is gaps.
  b2World& world_;
  ContactTracker& contacts_;
  std::vector<Rigidbody*> bodies_;  // every Rigidbody with a b2Body
  size_t bodyGaps_ = 0;
  std::vector<Rigidbody*> nested_;  // those under another body, deepest first
  bool nestedDirty_ = false;
  std::vector<Collider*> colliders_;  // every activated collider not removed
  size_t colliderGaps_ = 0;
  std::vector<Rigidbody*> qBodies_, qBodiesWork_;
  std::vector<Collider*> qColliders_, qCollidersWork_;
  std::vector<Rigidbody*> massQueue_;
  struct Carry {
    b2Body* body;
    float along;  // the distance along "up" (against gravity)
  };
  std::vector<Carry> carries_;
  std::vector<b2Body*> placed_;  // dynamic bodies moved by code in this sync
  // The most a solid carries in one sync: a longer move is a jump to a new place, not a motion.
  static constexpr float kMaxCarry = 1.0f;
  bool syncing_ = false;
  uint32_t nextId_ = 1;
};

}  // namespace kf
