// The physics world on Box2D 2.4: the world itself (gravity, the step,
// queries) and the components' faces. The rest lives beside it:
//  - BodySync keeps Box2D in step with the components (the queue applied
//    before every step and query, shapes, masses, poses written back);
//  - ContactTracker turns Box2D's contacts into the trigger and collision
//    hooks after each step;
//  - convexParts splits polygons into the convex parts Box2D takes.
//
// A step: the fields game code wrote directly (trigger, enabled, body
// settings), the queued changes, forces, b2World::Step, poses back to the
// objects, then the contact hooks.
//
// Decisions where ENGINE.md is silent:
//  - Contacts need a dynamic body on one side (Box2D's rule): a kinematic or
//    static trigger does not see static or kinematic colliders.
//  - A disabled Rigidbody component simulates nothing (its body is disabled,
//    like a deactivated object's); its colliders stay with it.
//  - The touching pairs are keyed by collider (several fixtures of one
//    polygon count once) and by kind: turning a touching solid into a trigger
//    ends nothing for solids and starts a trigger overlap (enter), and back.
//  - A destroyed collider's trigger pairs end with an exit to the surviving
//    side at the next step. A scene unload ends its pairs without hooks.
//  - Hooks go in the order enter, stay, exit, collision enter; within each,
//    by the colliders' activation order, so runs are repeatable.
//  - A body inside another body's subtree is carried along when the outer
//    body moves (as a child object is), then simulated from there.
//  - A circle's radius scales with the larger of its object's x and y scale;
//    boxes and polygons take the full transform (rotation, scale, shear).
//  - A copy of an object starts at rest (velocity is not copied).
//  - Trigger stay keeps coming while the bodies sleep.
#include "engine/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <new>

#include "engine/physics/BodySync.h"
#include "engine/physics/ContactTracker.h"

namespace kf {

Vec2 PhysicsWorld::gravity{0, -9.81f};

// ---- the world's private state ----

struct PhysicsWorld::Impl {
  explicit Impl(b2World& w) : world(w), sync(w, contacts) {}
  b2World& world;
  ContactTracker contacts;
  BodySync sync;
  // Every listed force in the order it came; a force taken out leaves a hole, closed up (order
  // kept) at the next step, so that taking a scene apart is one step per force.
  std::vector<ConstantForce*> forces;
  size_t forceHoles = 0;
  Vec2 appliedGravity{0, -9.81f};
  std::vector<b2Fixture*> hits;  // query scratch

  // ---- queries ----
  struct Collect : b2QueryCallback {
    std::vector<b2Fixture*>* out;
    bool ReportFixture(b2Fixture* f) override {
      out->push_back(f);
      return true;
    }
  };

  template <class Test>
  std::vector<Collider*> query(const b2AABB& box, Test test) {
    hits.clear();
    Collect cb;
    cb.out = &hits;
    world.QueryAABB(&cb, box);
    std::vector<Collider*> out;
    for (b2Fixture* f : hits) {
      Collider* c = colliderOf(f);
      if (!c || c->removed_ || !c->enabled || !alive(c)) continue;
      if (!out.empty() && std::find(out.begin(), out.end(), c) != out.end()) continue;
      if (test(f)) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->id_ < b->id_; });
    return out;
  }

  static bool overlaps(const b2Shape& s, const b2Transform& xf, b2Fixture* f) {
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
      if (b2TestOverlap(&s, 0, f->GetShape(), i, xf, f->GetBody()->GetTransform())) return true;
    return false;
  }
};

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y))),
      impl_(std::make_unique<Impl>(*world_)) {
  world_->SetContactListener(&impl_->contacts);
  impl_->appliedGravity = gravity;
}

PhysicsWorld::~PhysicsWorld() {
  // The components are gone by now (the engine removes every object first);
  // the Box2D world frees its own bodies.
  world_->SetContactListener(nullptr);
}

PhysicsWorld* PhysicsWorld::current() { return current_; }

void PhysicsWorld::sync() { impl_->sync.sync(); }

void PhysicsWorld::markDirty(Rigidbody* rb) { impl_->sync.queue(rb); }
void PhysicsWorld::markDirty(Collider* c) { impl_->sync.queue(c); }

void PhysicsWorld::addBody(Rigidbody* rb) { impl_->sync.addBody(rb); }

void PhysicsWorld::removeBody(Rigidbody* rb) {
  if (rb->removed_) return;
  // A force finds the body of its own object: only that object's forces can hold this one.
  if (rb->object)
    for (auto& c : rb->object->components())
      if (auto* f = componentAs<ConstantForce>(c.get()); f && f->body_ == rb) f->body_ = nullptr;
  impl_->sync.removeBody(rb);
}

void PhysicsWorld::addCollider(Collider* c) { impl_->sync.addCollider(c); }
void PhysicsWorld::removeCollider(Collider* c) { impl_->sync.removeCollider(c); }

void PhysicsWorld::addConstantForce(ConstantForce* f) {
  if (f->listed_) return;
  f->listed_ = true;
  f->slot_ = impl_->forces.size();
  impl_->forces.push_back(f);
}
void PhysicsWorld::removeConstantForce(ConstantForce* f) {
  if (!f->listed_) return;
  f->listed_ = false;
  Impl& m = *impl_;
  f->body_ = nullptr;
  if (f->slot_ < m.forces.size() && m.forces[f->slot_] == f) {
    m.forces[f->slot_] = nullptr;
    ++m.forceHoles;
  }
}

bool PhysicsWorld::dropAllIf(const std::function<bool(const Object*)>& going) {
  Impl& m = *impl_;
  for (ConstantForce* f : m.forces)
    if (f && f->object && !going(f->object)) return false;
  if (!m.sync.dropAllIf(going)) return false;
  for (ConstantForce* f : m.forces)
    if (f) {
      f->listed_ = false;
      f->body_ = nullptr;
    }
  m.forces.clear();
  m.forceHoles = 0;
  m.contacts.clear();
  // The same b2World, made anew where it lies: the world's parts hold it by reference.
  world_->SetContactListener(nullptr);
  b2World* w = world_.get();
  w->~b2World();
  new (w) b2World(b2Vec2(m.appliedGravity.x, m.appliedGravity.y));
  w->SetContactListener(&m.contacts);
  return true;
}

void PhysicsWorld::forget(Collider* c) {
  impl_->sync.removeCollider(c);  // normally done already, by onRemoved
  impl_->contacts.forget(c);
}

void PhysicsWorld::transformMoved(Object* o) { impl_->sync.transformMoved(o); }

void PhysicsWorld::clear() { impl_->contacts.clear(); }

const std::vector<Rigidbody*>& PhysicsWorld::bodies() const { return impl_->sync.bodies(); }

void PhysicsWorld::step(float dt) {
  Impl& m = *impl_;
  if (world_->IsLocked()) return;
  const auto started = std::chrono::steady_clock::now();
  if (!(gravity == m.appliedGravity)) {
    m.appliedGravity = gravity;
    world_->SetGravity(b2Vec2(gravity.x, gravity.y));
    for (Rigidbody* rb : m.sync.bodies())
      if (rb) rb->body->SetAwake(true);
  }
  m.sync.beforeStep();
  if (m.forceHoles) {
    size_t n = 0;
    for (ConstantForce* f : m.forces)
      if (f) {
        f->slot_ = n;
        m.forces[n++] = f;
      }
    m.forces.resize(n);
    m.forceHoles = 0;
  }
  for (ConstantForce* f : m.forces) {
    if (!f->enabled || (f->force.x == 0 && f->force.y == 0) || !alive(f)) continue;
    Rigidbody* rb = f->body_;
    if (!rb) rb = f->body_ = f->object->get<Rigidbody>();
    if (!rb || !rb->body || !rb->body->IsEnabled()) continue;
    if (rb->body->GetType() == b2_dynamicBody)
      rb->body->ApplyForceToCenter(b2Vec2(f->force.x, f->force.y), true);
  }
  world_->Step(dt, 8, 3);
  ++m.sync.revision;
  m.sync.writeBack();
  if (posesWritten) posesWritten();
  m.contacts.read(*world_);
  // The contact hooks are the game's: timed with the rest of the frame.
  stepMs_ +=
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  m.contacts.deliver();
}

std::vector<Collider*> PhysicsWorld::overlapCircle(Vec2 center, float radius) const {
  Impl& m = *impl_;
  m.sync.sync();
  radius = std::max(radius, 0.0f);
  b2CircleShape s;
  s.m_p.Set(center.x, center.y);
  s.m_radius = radius;
  b2AABB box;
  box.lowerBound.Set(center.x - radius, center.y - radius);
  box.upperBound.Set(center.x + radius, center.y + radius);
  b2Transform id;
  id.SetIdentity();
  return m.query(box, [&](b2Fixture* f) { return Impl::overlaps(s, id, f); });
}

std::vector<Collider*> PhysicsWorld::overlapArea(Vec2 a, Vec2 b) const {
  Impl& m = *impl_;
  m.sync.sync();
  float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  b2PolygonShape s;
  float hx = std::max((x1 - x0) * 0.5f, 1e-4f), hy = std::max((y1 - y0) * 0.5f, 1e-4f);
  s.SetAsBox(hx, hy, b2Vec2((x0 + x1) * 0.5f, (y0 + y1) * 0.5f), 0);
  s.m_radius = 0;
  b2AABB box;
  box.lowerBound.Set(x0, y0);
  box.upperBound.Set(x1, y1);
  b2Transform id;
  id.SetIdentity();
  return m.query(box, [&](b2Fixture* f) { return Impl::overlaps(s, id, f); });
}

std::vector<Collider*> PhysicsWorld::overlapPoint(Vec2 p) const {
  Impl& m = *impl_;
  m.sync.sync();
  b2AABB box;
  box.lowerBound.Set(p.x - 1e-4f, p.y - 1e-4f);
  box.upperBound.Set(p.x + 1e-4f, p.y + 1e-4f);
  b2Vec2 q(p.x, p.y);
  return m.query(box, [&](b2Fixture* f) { return f->TestPoint(q); });
}

uint64_t PhysicsWorld::revision() const { return impl_->sync.revision; }

bool PhysicsWorld::emptyAt(Vec2 p) const {
  Impl& m = *impl_;
  m.sync.sync();
  struct Any : b2QueryCallback {
    bool found = false;
    bool ReportFixture(b2Fixture*) override {
      found = true;
      return false;
    }
  } any;
  b2AABB box;
  box.lowerBound.Set(p.x - 1e-4f, p.y - 1e-4f);
  box.upperBound.Set(p.x + 1e-4f, p.y + 1e-4f);
  world_->QueryAABB(&any, box);
  return !any.found;
}

bool PhysicsWorld::isTouching(const Collider* a, const Collider* b) const {
  Impl& m = *impl_;
  m.sync.sync();
  if (!a || !b || a == b || a->fixtures.empty() || b->fixtures.empty()) return false;
  if (!a->enabled || !b->enabled) return false;
  if (a->isTrigger || b->isTrigger) {
    for (b2Fixture* fa : a->fixtures)
      for (b2Fixture* fb : b->fixtures)
        for (int32 i = 0; i < fa->GetShape()->GetChildCount(); ++i)
          for (int32 j = 0; j < fb->GetShape()->GetChildCount(); ++j)
            if (b2TestOverlap(fa->GetShape(), i, fb->GetShape(), j, fa->GetBody()->GetTransform(),
                              fb->GetBody()->GetTransform()))
              return true;
    return false;
  }
  b2Body* ba = a->fixtures.front()->GetBody();
  for (b2ContactEdge* ce = ba->GetContactList(); ce; ce = ce->next) {
    b2Contact* k = ce->contact;
    if (!k->IsTouching()) continue;
    const Collider* ca = colliderOf(k->GetFixtureA());
    const Collider* cb = colliderOf(k->GetFixtureB());
    if ((ca == a && cb == b) || (ca == b && cb == a)) return true;
  }
  return false;
}

// ---- Rigidbody ----

Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      type(o.type),
      mass(o.mass),
      gravityScale(o.gravityScale),
      freezeRotation(o.freezeRotation),
      bullet(o.bullet),
      linearDamping(o.linearDamping),
      friction(o.friction),
      bounciness(o.bounciness) {}

Vec2 Rigidbody::velocity() const {
  if (!body) return storedVelocity;
  b2Vec2 v = body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody::setVelocity(Vec2 v) {
  storedVelocity = v;
  if (body) body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody::angularVelocity() const {
  return body ? body->GetAngularVelocity() * kRadToDeg : storedAngular;
}

void Rigidbody::setAngularVelocity(float degPerSecond) {
  storedAngular = degPerSecond;
  if (body) body->SetAngularVelocity(degPerSecond * kDegToRad);
}

void Rigidbody::addForce(Vec2 force) { pendingForce = pendingForce + force; }

void Rigidbody::addImpulse(Vec2 impulse) {
  if (body) {
    if (body->GetType() == b2_dynamicBody)
      body->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
  } else if (type == BodyType::Dynamic) {
    storedVelocity = storedVelocity + impulse * (1.0f / std::max(mass, 1e-4f));
  }
}

void Rigidbody::setType(BodyType t) {
  type = t;
  if (body && !body->GetWorld()->IsLocked()) BodySync::applySettings(this);
}

void Rigidbody::setGravityScale(float g) {
  gravityScale = g;
  if (body && !body->GetWorld()->IsLocked()) BodySync::applySettings(this);
}

bool Rigidbody::isAwake() const { return body && body->IsEnabled() && body->IsAwake(); }

void Rigidbody::onAttach() {}  // built when first activated in a live scene

void Rigidbody::onActivated() {
  if (auto* w = PhysicsWorld::current()) w->addBody(this);
}

void Rigidbody::onDeactivated() {
  if (!activated_) return;
  if (auto* w = PhysicsWorld::current()) w->markDirty(this);
}

void Rigidbody::onEnabledChanged() { onDeactivated(); }

void Rigidbody::onTransformChanged() {
  if (!activated_ || removed_) return;
  moved_ = true;
  if (auto* w = PhysicsWorld::current()) w->markDirty(this);
}

void Rigidbody::onRemoved() {
  if (auto* w = PhysicsWorld::current()) w->removeBody(this);
}

// ---- Collider ----

Collider::Collider(const Collider& o)
    : Component(o), offset(o.offset), isTrigger(o.isTrigger), group(o.group) {}

Collider::~Collider() {
  if (!activated_) return;
  if (auto* w = PhysicsWorld::current()) w->forget(this);
}

void Collider::setTrigger(bool on) {
  isTrigger = on;
  if (!activated_ || removed_) return;
  if (auto* w = PhysicsWorld::current()) {
    w->markDirty(this);
    w->sync();  // at once, unless Box2D is locked (then before the next step)
  }
}

Rigidbody* Collider::attachedBody() const {
  return object ? object->getInParent<Rigidbody>() : nullptr;
}

Vec2 Collider::worldCenter() const {
  if (!object) return offset;
  Vec2 local = offset;
  if (auto* p = dynamic_cast<const PolygonCollider*>(this); p && !p->points.empty()) {
    Vec2 lo = p->points[0], hi = p->points[0];
    for (Vec2 q : p->points) {
      lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
      hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    local = offset + Vec2{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
  }
  return object->toWorld(local);
}

bool Collider::overlapsPoint(Vec2 world) const {
  if (auto* w = PhysicsWorld::current()) w->sync();
  if (!enabled) return false;
  for (b2Fixture* f : fixtures)
    if (f->TestPoint(b2Vec2(world.x, world.y))) return true;
  return false;
}

void Collider::onAttach() {}  // built when first activated in a live scene

void Collider::onActivated() {
  if (auto* w = PhysicsWorld::current()) w->addCollider(this);
}

void Collider::onDeactivated() {
  if (!activated_) return;
  if (auto* w = PhysicsWorld::current()) w->markDirty(this);
}

void Collider::onEnabledChanged() {
  if (!activated_) return;
  if (auto* w = PhysicsWorld::current()) w->markDirty(this);
}

void Collider::onTransformChanged() {
  if (!activated_ || removed_) return;
  moved_ = true;
  if (auto* w = PhysicsWorld::current()) w->markDirty(this);
}

void Collider::onRemoved() {
  if (auto* w = PhysicsWorld::current()) w->removeCollider(this);
}

void Collider::rebuild() {
  shapeDirty_ = true;
  if (!activated_ || removed_) return;
  if (auto* w = PhysicsWorld::current()) {
    w->markDirty(this);
    w->sync();
  }
}

// ---- ConstantForce ----

void ConstantForce::onActivated() {
  if (auto* w = PhysicsWorld::current()) w->addConstantForce(this);
}

void ConstantForce::onRemoved() {
  if (auto* w = PhysicsWorld::current()) w->removeConstantForce(this);
}

}  // namespace kf
