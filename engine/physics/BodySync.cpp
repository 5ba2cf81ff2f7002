// What each component holds of Box2D:
//  - a Rigidbody its b2Body, created at its first sync and kept while it is
//    deactivated or disabled (then the body is disabled and its velocity
//    kept in the component); `applied_` says what the body holds now, so
//    fields that game code wrote are noticed before each step;
//  - a Collider its fixtures, on its Rigidbody's body or on a static body of
//    its own, rebuilt when its frame in that body's frame changed.
// A solid that moves, appears or goes away wakes what it touches (Box2D leaves a
// sleeping body asleep when a static body is set somewhere else), and what
// rests on a moving solid rides up or down with it.
#include "engine/physics/BodySync.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/ContactTracker.h"
#include "engine/physics/Convex.h"
#include "engine/physics/Physics.h"

namespace kf {

namespace {

constexpr float kDefaultFriction = 0.4f;

b2BodyType toB2(BodyType t) {
  switch (t) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    default:
      return b2_dynamicBody;
  }
}

// Position and rotation only: a b2Transform has no scale, so scale reaches Box2D through the shape
// points instead (see relativeFrame).
b2Transform poseOf(const Object* o) {
  Vec3 p = o->position();
  return b2Transform(b2Vec2(p.x, p.y), b2Rot(o->rotation() * kDegToRad));
}

template <class T>
void eraseOne(std::vector<T*>& v, T* x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it != v.end()) v.erase(it);
}

// The collider's frame (origin and axes, scale included) in the frame of
// the body it is built on.
void relativeFrame(const Collider* c, const Object* ref, float out[6]) {
  // The axes are differences of world points, so they are only rotated into the body's frame, not
  // shifted. A collider 3 units right of an unrotated body, at scale 2, gives {3, 0, 2, 0, 0, 2};
  // its local point (1, 1) then lands at (5, 2) on the body.
  b2Transform xf = poseOf(ref);
  Vec2 o = c->object->toWorld({0, 0});
  Vec2 ex = c->object->toWorld({1, 0});
  Vec2 ey = c->object->toWorld({0, 1});
  b2Vec2 lo = b2MulT(xf, b2Vec2(o.x, o.y));
  b2Vec2 lx = b2MulT(xf.q, b2Vec2(ex.x - o.x, ex.y - o.y));
  b2Vec2 ly = b2MulT(xf.q, b2Vec2(ey.x - o.x, ey.y - o.y));
  out[0] = lo.x;
  out[1] = lo.y;
  out[2] = lx.x;
  out[3] = lx.y;
  out[4] = ly.x;
  out[5] = ly.y;
}

using Frame = BodySync::Frame;

Frame frameOf(const b2Transform& xf) { return {xf.q.c, xf.q.s, -xf.q.s, xf.q.c, xf.p.x, xf.p.y}; }

Frame frameOf(const float rel[6]) { return {rel[2], rel[3], rel[4], rel[5], rel[0], rel[1]}; }

// f after g.
Frame compose(const Frame& f, const Frame& g) {
  return {f.a * g.a + f.c * g.b, f.b * g.a + f.d * g.b,          f.a * g.c + f.c * g.d,
          f.b * g.c + f.d * g.d, f.a * g.tx + f.c * g.ty + f.tx, f.b * g.tx + f.d * g.ty + f.ty};
}

Frame invert(const Frame& f) {
  float det = f.a * f.d - f.b * f.c;
  if (std::fabs(det) < 1e-12f) return {};
  float ia = f.d / det, ib = -f.b / det, ic = -f.c / det, id = f.a / det;
  return {ia, ib, ic, id, -(ia * f.tx + ic * f.ty), -(ib * f.tx + id * f.ty)};
}

b2Vec2 apply(const Frame& f, b2Vec2 p) {
  return b2Vec2(f.a * p.x + f.c * p.y + f.tx, f.b * p.x + f.d * p.y + f.ty);
}

// Against the world's gravity; none when there is no gravity to rest against.
b2Vec2 upward() {
  b2Vec2 g(PhysicsWorld::gravity.x, PhysicsWorld::gravity.y);
  float len = g.Length();
  if (len < 1e-6f) return b2Vec2(0, 0);
  return b2Vec2(-g.x / len, -g.y / len);
}

// A body rests on another where their contact's normal, from the one below to the one above,
// is within 60 degrees of "up".
constexpr float kRestCos = 0.5f;

// The other side of a solid contact of `body` that rests on it (through a fixture of `only`
// when given), or null.
b2Body* riderOf(b2ContactEdge* ce, b2Body* body, const Collider* only, b2Vec2 up, b2Vec2* point) {
  b2Contact* k = ce->contact;
  if (!k->IsTouching() || !k->IsEnabled()) return nullptr;
  b2Fixture* fa = k->GetFixtureA();
  b2Fixture* fb = k->GetFixtureB();
  if (fa->IsSensor() || fb->IsSensor()) return nullptr;
  bool mineA = fa->GetBody() == body;
  if (only && colliderOf(mineA ? fa : fb) != only) return nullptr;
  b2Body* other = ce->other;
  if (other->GetType() != b2_dynamicBody || !other->IsEnabled()) return nullptr;
  int n = k->GetManifold()->pointCount;
  if (n == 0 || (up.x == 0 && up.y == 0)) return nullptr;
  b2WorldManifold wm;
  k->GetWorldManifold(&wm);
  b2Vec2 normal = mineA ? wm.normal : -wm.normal;
  if (b2Dot(normal, up) < kRestCos) return nullptr;
  b2Vec2 p(0, 0);
  for (int i = 0; i < n; ++i) p += wm.points[i];
  *point = (1.0f / float(n)) * p;
  return other;
}

// A contact that touches, through the fixtures of `only` when given.
bool touchingThrough(b2Contact* k, const Collider* only) {
  return k->IsTouching() &&
         (!only || colliderOf(k->GetFixtureA()) == only || colliderOf(k->GetFixtureB()) == only);
}

// Wakes the dynamic bodies touching `body` (through the fixtures of `only` when given).
void wakeTouching(b2Body* body, const Collider* only) {
  for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
    if (!touchingThrough(ce->contact, only)) continue;
    if (ce->other->GetType() == b2_dynamicBody) ce->other->SetAwake(true);
  }
}

bool sameFrame(const float a[6], const float b[6]) {
  // The slack grows with the value, so that rounding while a body travels or turns does not
  // rebuild its fixtures: an origin coordinate of 50 may differ by 0.005, an axis component of 1
  // by 0.00001.
  for (int i = 0; i < 6; ++i)
    if (std::fabs(a[i] - b[i]) > (i < 2 ? 1e-4f : 1e-5f) * std::max(1.0f, std::fabs(a[i])))
      return false;
  return true;
}

}  // namespace

// ---- the queue ----

void BodySync::queue(Rigidbody* rb) {
  // The flag keeps each component in the queue once, however many changes it sees before the sync.
  // The slot lets a removal null the entry without a search.
  if (rb->queued_ || rb->removed_) return;
  rb->queued_ = true;
  rb->queueSlot_ = qBodies_.size();
  qBodies_.push_back(rb);
}

void BodySync::queue(Collider* c) {
  if (c->queued_ || c->removed_) return;
  c->queued_ = true;
  c->queueSlot_ = qColliders_.size();
  qColliders_.push_back(c);
}

void BodySync::addBody(Rigidbody* rb) {
  if (rb->removed_) return;
  rb->activated_ = true;
  queue(rb);
}

void BodySync::addCollider(Collider* c) {
  if (c->removed_) return;
  // The id is handed out at the first activation and kept when the collider is added again.
  if (!c->activated_) {
    c->activated_ = true;
    c->id_ = nextId_++;
  }
  if (!c->listed_) {
    c->listed_ = true;
    c->listSlot_ = colliders_.size();
    colliders_.push_back(c);
  }
  queue(c);
}

void BodySync::transformMoved(Object* o) {
  if (!o) return;
  // Components not yet activated are passed over: their first sync reads the pose anyway. The walk
  // covers the whole subtree, since moving a parent moves the colliders and bodies below it too.
  for (auto& comp : o->components()) {
    if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
      if (rb->activated_) {
        rb->moved_ = true;
        queue(rb);
      }
    } else if (auto* c = dynamic_cast<Collider*>(comp.get())) {
      if (c->activated_) {
        c->moved_ = true;
        queue(c);
      }
    }
  }
  for (Object* ch : o->children()) transformMoved(ch);
}

void BodySync::sync() {
  if (syncing_ || world_.IsLocked()) return;
  syncing_ = true;
  if (!qBodies_.empty() || !qColliders_.empty() || !massQueue_.empty()) ++revision;
  for (;;) {
    if (!qBodies_.empty()) {
      qBodiesWork_.swap(qBodies_);
      for (size_t i = 0; i < qBodiesWork_.size(); ++i) {
        Rigidbody* rb = qBodiesWork_[i];
        if (!rb) continue;  // removed while it waited
        rb->queued_ = false;
        syncBody(rb);
      }
      qBodiesWork_.clear();
      continue;
    }
    if (!qColliders_.empty()) {
      qCollidersWork_.swap(qColliders_);
      for (size_t i = 0; i < qCollidersWork_.size(); ++i) {
        Collider* c = qCollidersWork_[i];
        if (!c) continue;
        c->queued_ = false;
        syncCollider(c);
      }
      qCollidersWork_.clear();
      continue;
    }
    break;
  }
  for (Rigidbody* rb : massQueue_)
    if (rb) applyMass(rb);
  massQueue_.clear();
  if (nestedDirty_) rebuildNested();
  applyCarries();
  syncing_ = false;
}

// ---- moving solids ----

void BodySync::movingSolid(b2Body* body, const Collider* only, const Frame& from, const Frame& to) {
  const b2Vec2 up = upward();
  const Frame back = invert(from);
  for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
    if (!touchingThrough(ce->contact, only)) continue;
    if (ce->other->GetType() == b2_dynamicBody) ce->other->SetAwake(true);
    b2Vec2 p;
    if (b2Body* rider = riderOf(ce, body, only, up, &p)) {
      b2Vec2 q = apply(to, apply(back, p));
      noteCarry(rider, b2Dot(q - p, up));
    }
  }
}

void BodySync::wakeOverlapping(b2Body* body, const Collider* only) {
  b2AABB box;
  bool any = false;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor() || (only && colliderOf(f) != only)) continue;
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, body->GetTransform(), i);
      if (any)
        box.Combine(a);
      else
        box = a;
      any = true;
    }
  }
  if (!any) return;
  struct Waker : b2QueryCallback {
    b2Body* self = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      b2Body* b = f->GetBody();
      if (b != self && !f->IsSensor() && b->GetType() == b2_dynamicBody && b->IsEnabled())
        b->SetAwake(true);
      return true;
    }
  } waker;
  waker.self = body;
  world_.QueryAABB(&waker, box);
}

void BodySync::noteCarry(b2Body* b, float along) {
  // A solid put somewhere else at one go (a room laid out again) jumps and carries nothing, nor
  // is a body carried that code has just put in its own place.
  if (std::fabs(along) < 1e-7f || std::fabs(along) > kMaxCarry) return;
  if (std::find(placed_.begin(), placed_.end(), b) != placed_.end()) return;
  for (Carry& c : carries_)
    if (c.body == b) {
      if (std::fabs(along) > std::fabs(c.along)) c.along = along;
      return;
    }
  carries_.push_back({b, along});
}

void BodySync::applyCarries() {
  if (carries_.empty()) {
    placed_.clear();
    return;
  }
  const b2Vec2 up = upward();
  // What rests on a carried body rides along with it (a pile, the girl on his head).
  for (size_t i = 0; i < carries_.size() && i < 64; ++i) {
    const Carry c = carries_[i];
    for (b2ContactEdge* ce = c.body->GetContactList(); ce; ce = ce->next) {
      b2Vec2 p;
      if (b2Body* rider = riderOf(ce, c.body, nullptr, up, &p)) noteCarry(rider, c.along);
    }
  }
  for (const Carry& c : carries_) {
    b2Body* b = c.body;
    b2Vec2 p = b->GetPosition() + c.along * up;
    b->SetTransform(p, b->GetAngle());
    b->SetAwake(true);
    if (auto* rb = reinterpret_cast<Rigidbody*>(b->GetUserData().pointer)) {
      rb->syncX_ = p.x;
      rb->syncY_ = p.y;
      rb->syncAngle_ = b->GetAngle();
      rb->object->setPoseFromBody({p.x, p.y}, b->GetAngle() * kRadToDeg);
    }
  }
  carries_.clear();
  placed_.clear();
}

void BodySync::beforeStep() {
  // Game code writes enabled and isTrigger as plain fields, with no call to announce it, so they
  // are compared with what was last applied. A trigger change alone needs no rebuild and is
  // applied at once.
  for (Collider* c : colliders_) {
    if (!c) continue;
    if (c->enabled != c->appliedEnabled_)
      queue(c);
    else if (c->isTrigger != c->appliedTrigger_)
      applyTrigger(c);
  }
  // Bodies must exist and be in place before settings and forces reach them.
  sync();
  for (Rigidbody* rb : bodies_) {
    if (!rb) continue;
    if (settingsChanged(rb)) applySettings(rb);
    if (rb->pendingForce.x != 0 || rb->pendingForce.y != 0) {
      b2Body* b = rb->body;
      if (b->IsEnabled() && b->GetType() == b2_dynamicBody)
        b->ApplyForceToCenter(b2Vec2(rb->pendingForce.x, rb->pendingForce.y), true);
      // Cleared even when it was not applied, so forces on a disabled or non-dynamic body do not
      // pile up and burst out later.
      rb->pendingForce = {};
    }
  }
}

// ---- bodies ----

void BodySync::applyMass(Rigidbody* rb) {
  rb->massDirty_ = false;
  rb->applied_.mass = rb->mass;
  b2Body* b = rb->body;
  if (!b || b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();  // from the shapes at density 1: centre and inertia
  b2MassData md;
  b->GetMassData(&md);
  // The shapes decide how mass is spread, the component how much there is. If density 1 gives mass
  // 4 and inertia 2, a wanted mass of 10 gives inertia 2 * 10 / 4 = 5. A body without shapes gets
  // zero inertia, and the floor keeps the mass positive.
  float m = std::max(rb->mass, 1e-4f);
  b2MassData out;
  out.mass = m;
  out.center = md.center;
  out.I = md.mass > 0 ? md.I * (m / md.mass) : 0;
  b->SetMassData(&out);
}

// Asked of every body before every step, where nearly always nothing changed: one test of the
// fields, inlined into the loop, and applySettings called only when one differs.
bool BodySync::settingsChanged(const Rigidbody* rb) {
  // A setting added here must also be copied to applied_ in both createBody and applySettings, or
  // it would count as changed at every step.
  const auto& a = rb->applied_;
  return rb->type != a.type || rb->mass != a.mass || rb->gravityScale != a.gravityScale ||
         rb->freezeRotation != a.freezeRotation || rb->bullet != a.bullet ||
         rb->linearDamping != a.linearDamping || rb->friction != a.friction ||
         rb->bounciness != a.bounciness;
}

void BodySync::applySettings(Rigidbody* rb) {
  b2Body* b = rb->body;
  auto& a = rb->applied_;
  // Changing the type or the fixed rotation makes Box2D work the mass out from density again, so
  // those branches ask for applyMass too. It runs last, once, after all of them.
  bool mass = rb->mass != a.mass;
  if (rb->type != a.type) {
    a.type = rb->type;
    b->SetType(toB2(rb->type));
    if (rb->type != BodyType::Static) b->SetAwake(true);
    mass = true;
  }
  if (rb->gravityScale != a.gravityScale) {
    a.gravityScale = rb->gravityScale;
    b->SetGravityScale(rb->gravityScale);
    b->SetAwake(true);
  }
  if (rb->freezeRotation != a.freezeRotation) {
    a.freezeRotation = rb->freezeRotation;
    b->SetFixedRotation(rb->freezeRotation);
    mass = true;
  }
  if (rb->bullet != a.bullet) {
    a.bullet = rb->bullet;
    b->SetBullet(rb->bullet);
  }
  if (rb->linearDamping != a.linearDamping) {
    a.linearDamping = rb->linearDamping;
    b->SetLinearDamping(rb->linearDamping);
  }
  if (rb->friction != a.friction || rb->bounciness != a.bounciness) {
    a.friction = rb->friction;
    a.bounciness = rb->bounciness;
    for (Collider* c : rb->attached_)
      for (b2Fixture* f : c->fixtures) {
        f->SetFriction(rb->friction);
        f->SetRestitution(rb->bounciness);
      }
    // A contact keeps the friction and restitution mixed when it was made, so pairs already
    // touching would go on with the old values without this reset.
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) {
      ce->contact->ResetFriction();
      ce->contact->ResetRestitution();
    }
  }
  if (mass) applyMass(rb);
}

void BodySync::markMass(Rigidbody* rb) {
  if (!rb->massDirty_) {
    rb->massDirty_ = true;
    rb->massSlot_ = massQueue_.size();
    massQueue_.push_back(rb);
  }
}

void BodySync::createBody(Rigidbody* rb, bool enabled) {
  b2BodyDef d;
  d.type = toB2(rb->type);
  b2Transform xf = poseOf(rb->object);
  d.position = xf.p;
  d.angle = xf.q.GetAngle();
  // Velocity set before the body existed, or saved when it was disabled, starts it off; the
  // component keeps angular velocity in degrees.
  d.linearVelocity.Set(rb->storedVelocity.x, rb->storedVelocity.y);
  d.angularVelocity = rb->storedAngular * kDegToRad;
  d.gravityScale = rb->gravityScale;
  d.fixedRotation = rb->freezeRotation;
  d.bullet = rb->bullet;
  d.linearDamping = rb->linearDamping;
  d.enabled = enabled;
  d.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  rb->body = world_.CreateBody(&d);
  // With the fields recorded as applied, the next settings check finds nothing to do.
  auto& a = rb->applied_;
  a.type = rb->type;
  a.mass = rb->mass;
  a.gravityScale = rb->gravityScale;
  a.linearDamping = rb->linearDamping;
  a.friction = rb->friction;
  a.bounciness = rb->bounciness;
  a.freezeRotation = rb->freezeRotation;
  a.bullet = rb->bullet;
  // writeBack compares the body with this pose, so a body that has not moved does not overwrite
  // its object. The angle comes back from sine and cosine: an object at 270 degrees gets a body at
  // -90, and keeps its 270 until the body moves.
  rb->syncX_ = d.position.x;
  rb->syncY_ = d.position.y;
  rb->syncAngle_ = d.angle;
  rb->moved_ = false;
  rb->listSlot_ = bodies_.size();
  bodies_.push_back(rb);
  markMass(rb);
  // Colliders below may have been built on their own or on a body above:
  // they move onto this one. Nested bodies below get a new parent body.
  queueSubtree(rb->object, rb);
  updateParentBody(rb);
}

void BodySync::queueSubtree(Object* o, Rigidbody* self) {
  for (auto& comp : o->components()) {
    if (auto* c = dynamic_cast<Collider*>(comp.get())) {
      if (c->activated_) queue(c);
    } else if (auto* r = dynamic_cast<Rigidbody*>(comp.get())) {
      // The new body itself is left out because createBody links it to its parent right after this
      // walk.
      if (r != self && r->body) updateParentBody(r);
    }
  }
  for (Object* ch : o->children()) queueSubtree(ch, self);
}

void BodySync::updateParentBody(Rigidbody* rb) {
  // The search starts at the parent, so that a body does not find itself. One above that has no
  // b2Body yet counts as none; when it is created, queueSubtree comes back here to make the link.
  Object* p = rb->object->parent();
  Rigidbody* pb = p ? p->getInParent<Rigidbody>() : nullptr;
  if (pb && (pb->removed_ || !pb->body)) pb = nullptr;
  if (pb != rb->parentBody_) {
    setParentBody(rb, pb);
    nestedDirty_ = true;
  }
}

void BodySync::setParentBody(Rigidbody* rb, Rigidbody* parent) {
  // Links must change only through here, since removeBody trusts the count to decide whether it
  // has to look for children at all.
  if (rb->parentBody_) --rb->parentBody_->childBodies_;
  rb->parentBody_ = parent;
  if (parent) ++parent->childBodies_;
}

// Nulls `x` at its slot (when it is still there), then closes the list up once half of it is gaps.
template <class T>
void BodySync::unlist(std::vector<T*>& v, size_t& gaps, T* x) {
  // Nulling instead of erasing keeps the other slots valid, which is why loops over these lists
  // skip nulls. With 40 entries the list closes up at the 20th gap, with 20 entries at the 16th.
  // Order is kept.
  if (x->listSlot_ >= v.size() || v[x->listSlot_] != x) return;
  v[x->listSlot_] = nullptr;
  if (++gaps < 16 || gaps * 2 < v.size()) return;
  size_t o = 0;
  for (T* y : v)
    if (y) {
      y->listSlot_ = o;
      v[o++] = y;
    }
  v.resize(o);
  gaps = 0;
}

namespace {
// Takes `x` out of a queue waiting for the next sync: nulled at its slot. One being worked
// through now is not in `q` and is skipped there by its removed flag.
template <class T>
void unqueue(std::vector<T*>& q, size_t slot, T* x) {
  if (slot < q.size() && q[slot] == x) q[slot] = nullptr;
}
}  // namespace

void BodySync::unlistBody(Rigidbody* rb) { unlist(bodies_, bodyGaps_, rb); }
void BodySync::unlistCollider(Collider* c) { unlist(colliders_, colliderGaps_, c); }

void BodySync::rebuildNested() {
  nestedDirty_ = false;
  nested_.clear();
  for (Rigidbody* rb : bodies_) {
    if (!rb) continue;
    int d = 0;
    // Depth is the number of bodies above, and the cap ends the walk in any case. The stable sort
    // keeps bodies of equal depth in list order.
    for (Rigidbody* p = rb->parentBody_; p && d < 64; p = p->parentBody_) ++d;
    rb->depth_ = d;
    if (d > 0) nested_.push_back(rb);
  }
  std::stable_sort(nested_.begin(), nested_.end(),
                   [](Rigidbody* a, Rigidbody* b) { return a->depth_ > b->depth_; });
}

void BodySync::teleport(Rigidbody* rb) {
  b2Transform xf = poseOf(rb->object);
  b2Body* b = rb->body;
  bool solid = b->GetType() != b2_dynamicBody && b->IsEnabled();
  if (solid)
    movingSolid(b, nullptr, frameOf(b->GetTransform()), frameOf(xf));
  else {
    wakeTouching(b, nullptr);
    placed_.push_back(b);
  }
  b->SetTransform(xf.p, xf.q.GetAngle());
  if (rb->type != BodyType::Static) b->SetAwake(true);
  if (solid) wakeOverlapping(b, nullptr);
  rb->syncX_ = rb->body->GetPosition().x;
  rb->syncY_ = rb->body->GetPosition().y;
  rb->syncAngle_ = rb->body->GetAngle();
}

void BodySync::syncBody(Rigidbody* rb) {
  if (rb->removed_ || !rb->activated_ || !alive(rb)) return;
  bool want = rb->isActiveAndEnabled();
  if (!rb->body) {
    createBody(rb, want);
    return;
  }
  if (want != rb->body->IsEnabled()) {
    if (!want) {
      // Saved before the body is disabled, so the component holds the velocity while it is away.
      b2Vec2 v = rb->body->GetLinearVelocity();
      rb->storedVelocity = {v.x, v.y};
      rb->storedAngular = rb->body->GetAngularVelocity() * kRadToDeg;
      rb->body->SetEnabled(false);
    } else {
      rb->body->SetEnabled(true);
      rb->moved_ = true;  // it may have been moved while away
    }
  }
  // A move may also mean a new place in the tree, so the parent link is looked up again before the
  // pose is taken.
  if (rb->moved_) {
    rb->moved_ = false;
    updateParentBody(rb);
    teleport(rb);
  }
  applySettings(rb);
}

void BodySync::removeBody(Rigidbody* rb) {
  if (rb->removed_) return;
  rb->removed_ = true;
  ++revision;
  if (rb->queued_) {
    unqueue(qBodies_, rb->queueSlot_, rb);
    rb->queued_ = false;
  }
  if (rb->massDirty_) {
    unqueue(massQueue_, rb->massSlot_, rb);
    rb->massDirty_ = false;
  }
  if (rb->body) {
    for (Collider* c : rb->attached_) {
      c->fixtures.clear();
      c->owner_ = nullptr;
      queue(c);  // an object still alive below moves to a body above or its own
    }
    wakeTouching(rb->body, nullptr);
    world_.DestroyBody(rb->body);
    rb->body = nullptr;
    unlistBody(rb);
    if (rb->depth_ > 0) eraseOne(nested_, rb);  // only nested bodies are listed there
    if (rb->childBodies_ > 0)
      for (Rigidbody* o : bodies_)
        if (o && o->parentBody_ == rb) {
          setParentBody(o, nullptr);
          queue(o);
          o->moved_ = true;
        }
    nestedDirty_ = true;
  }
  rb->attached_.clear();
  setParentBody(rb, nullptr);
}

bool BodySync::dropAllIf(const std::function<bool(const Object*)>& going) {
  if (syncing_ || world_.IsLocked()) return false;
  auto gone = [&](const Component* c) { return !c || !c->object || going(c->object); };
  for (auto* list : {&bodies_, &qBodies_, &massQueue_})
    for (Rigidbody* rb : *list)
      if (!gone(rb)) return false;
  for (auto* list : {&colliders_, &qColliders_})
    for (Collider* c : *list)
      if (!gone(c)) return false;
  for (auto* list : {&bodies_, &qBodies_, &massQueue_})
    for (Rigidbody* rb : *list) {
      if (!rb) continue;
      rb->removed_ = true;
      rb->queued_ = rb->massDirty_ = false;
      rb->body = nullptr;
      rb->attached_.clear();
      rb->parentBody_ = nullptr;
      rb->childBodies_ = rb->depth_ = 0;
    }
  for (auto* list : {&colliders_, &qColliders_})
    for (Collider* c : *list) {
      if (!c) continue;
      c->removed_ = true;
      c->queued_ = c->listed_ = false;
      c->fixtures.clear();
      c->owner_ = nullptr;
      c->ownBody = nullptr;
    }
  for (auto* list : {&bodies_, &nested_, &qBodies_, &massQueue_}) list->clear();
  for (auto* list : {&colliders_, &qColliders_}) list->clear();
  bodyGaps_ = colliderGaps_ = 0;
  nestedDirty_ = false;
  carries_.clear();
  placed_.clear();
  ++revision;
  return true;
}

// ---- colliders ----

void BodySync::detach(Collider* c) {
  // This comes first because it finds the body through owner_ or ownBody, both cleared below.
  destroyFixtures(c);
  if (c->owner_) {
    eraseOne(c->owner_->attached_, c);
    if (c->owner_->body) markMass(c->owner_);
    c->owner_ = nullptr;
  }
  if (c->ownBody) {
    world_.DestroyBody(c->ownBody);
    c->ownBody = nullptr;
    c->fixtures.clear();
  }
}

void BodySync::destroyFixtures(Collider* c) {
  b2Body* b = c->owner_ ? c->owner_->body : c->ownBody;
  if (!b) {
    c->fixtures.clear();
    return;
  }
  if (!c->fixtures.empty()) wakeTouching(b, c);  // what it held up does not sleep on in the air
  for (b2Fixture* f : c->fixtures) b->DestroyFixture(f);
  c->fixtures.clear();
}

void BodySync::syncCollider(Collider* c) {
  if (c->removed_ || !c->activated_) return;
  c->appliedEnabled_ = c->enabled;
  if (!alive(c) || !c->isActiveAndEnabled()) {
    detach(c);
    c->moved_ = false;
    return;
  }
  Rigidbody* rb = c->object->getInParent<Rigidbody>();
  if (rb && rb->removed_) rb = nullptr;
  if (rb && !rb->body) {
    rb->activated_ = true;  // it lies above an active collider of a live scene
    createBody(rb, rb->isActiveAndEnabled());
  }
  b2Body* target;
  const Object* ref;
  if (rb) {
    if (c->ownBody || c->owner_ != rb) {
      detach(c);
      c->owner_ = rb;
      rb->attached_.push_back(c);
      c->shapeDirty_ = true;
    }
    target = rb->body;
    ref = rb->object;
  } else {
    if (c->owner_) detach(c);
    if (!c->ownBody) {
      b2BodyDef d;
      d.type = b2_staticBody;
      b2Transform xf = poseOf(c->object);
      d.position = xf.p;
      d.angle = xf.q.GetAngle();
      c->ownBody = world_.CreateBody(&d);
      c->shapeDirty_ = true;
    } else if (c->moved_) {
      b2Transform xf = poseOf(c->object);
      movingSolid(c->ownBody, c, frameOf(c->ownBody->GetTransform()), frameOf(xf));
      c->ownBody->SetTransform(xf.p, xf.q.GetAngle());
      wakeOverlapping(c->ownBody, c);
    }
    target = c->ownBody;
    ref = c->object;
  }
  c->moved_ = false;
  float rel[6];
  relativeFrame(c, ref, rel);
  if (c->shapeDirty_ || c->fixtures.empty() || !sameFrame(rel, c->rel_)) {
    bool solid = target->GetType() != b2_dynamicBody && target->IsEnabled();
    if (solid && !c->shapeDirty_ && !c->fixtures.empty()) {  // moved within its body
      Frame body = frameOf(target->GetTransform());
      movingSolid(target, c, compose(body, frameOf(c->rel_)), compose(body, frameOf(rel)));
    }
    buildShapes(c, target, rb, rel);
    if (solid) wakeOverlapping(target, c);
  } else if (c->isTrigger != c->appliedTrigger_) {
    applyTrigger(c);
  }
}

void BodySync::buildShapes(Collider* c, b2Body* body, Rigidbody* rb, const float rel[6]) {
  destroyFixtures(c);
  std::copy(rel, rel + 6, c->rel_);
  c->shapeDirty_ = false;
  c->appliedTrigger_ = c->isTrigger;
  auto map = [&](Vec2 p) {
    return b2Vec2(rel[0] + rel[2] * p.x + rel[4] * p.y, rel[1] + rel[3] * p.x + rel[5] * p.y);
  };
  b2FixtureDef fd;
  // Density 1 is only a basis for centre and inertia; applyMass scales the result to the
  // component's mass.
  fd.density = 1;
  fd.friction = rb ? rb->friction : kDefaultFriction;
  fd.restitution = rb ? rb->bounciness : 0;
  fd.isSensor = c->isTrigger;
  fd.filter.groupIndex = int16(c->group);
  fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
  auto addPolygon = [&](const std::vector<b2Vec2>& pts) {
    // A Box2D polygon must be convex, so one outline may become several fixtures, all carrying the
    // same collider pointer.
    for (auto& part : convexParts(pts)) {
      b2PolygonShape s;
      s.Set(part.data(), int32(part.size()));
      fd.shape = &s;
      c->fixtures.push_back(body->CreateFixture(&fd));
    }
  };
  if (auto* box = dynamic_cast<BoxCollider*>(c)) {
    float hx = box->size.x * 0.5f, hy = box->size.y * 0.5f;
    Vec2 o = box->offset;
    // Corners are mapped one by one, so rotation and scale end up in the polygon. A 2 by 1 box in
    // the frame {3, 0, 2, 0, 0, 2} runs from (1, -1) to (5, 1).
    addPolygon({map({o.x - hx, o.y - hy}), map({o.x + hx, o.y - hy}), map({o.x + hx, o.y + hy}),
                map({o.x - hx, o.y + hy})});
  } else if (auto* circle = dynamic_cast<CircleCollider*>(c)) {
    // A circle cannot be stretched, so the larger scale wins: radius 0.5 at scale 2 by 3 becomes
    // 1.5. One at or below half the linear slop gets no fixture.
    float sx = std::sqrt(rel[2] * rel[2] + rel[3] * rel[3]);
    float sy = std::sqrt(rel[4] * rel[4] + rel[5] * rel[5]);
    float r = circle->radius * std::max(sx, sy);
    if (r > b2_linearSlop * 0.5f) {
      b2CircleShape s;
      s.m_p = map(circle->offset);
      s.m_radius = r;
      fd.shape = &s;
      c->fixtures.push_back(body->CreateFixture(&fd));
    }
  } else if (auto* poly = dynamic_cast<PolygonCollider*>(c)) {
    std::vector<b2Vec2> pts;
    pts.reserve(poly->points.size());
    for (Vec2 p : poly->points) pts.push_back(map(p + poly->offset));
    addPolygon(pts);
  }
  if (rb) markMass(rb);
}

void BodySync::applyTrigger(Collider* c) {
  // The flag flips on the existing fixtures, so shape, frame and mass stay as they are.
  c->appliedTrigger_ = c->isTrigger;
  for (b2Fixture* f : c->fixtures) {
    f->SetSensor(c->isTrigger);
    // Wake whatever touches it, so that Box2D looks at the pair again.
    for (b2ContactEdge* ce = f->GetBody()->GetContactList(); ce; ce = ce->next)
      ce->other->SetAwake(true);
  }
  contacts_.recountNext();
}

void BodySync::removeCollider(Collider* c) {
  if (c->removed_) return;
  // Set before detach and the unlisting, so that the collider cannot be queued again on its way
  // out.
  c->removed_ = true;
  ++revision;
  if (c->queued_) {
    unqueue(qColliders_, c->queueSlot_, c);
    c->queued_ = false;
  }
  detach(c);
  if (c->listed_) {
    unlistCollider(c);
    c->listed_ = false;
  }
  contacts_.drop(c);  // the trigger exits go out with the next step's hooks
}

// ---- after the step ----

void BodySync::writeBack() {
  auto write = [](Rigidbody* rb) {
    rb->written_ = false;
    b2Body* b = rb->body;
    if (rb->applied_.type == BodyType::Static || !b->IsEnabled()) return;
    const b2Vec2& p = b->GetPosition();
    float a = b->GetAngle();
    // An exact comparison with the last shared pose: a resting body leaves its object untouched,
    // and written_ stays false for the pass over nested bodies below.
    if (p.x == rb->syncX_ && p.y == rb->syncY_ && a == rb->syncAngle_) return;
    rb->syncX_ = p.x;
    rb->syncY_ = p.y;
    rb->syncAngle_ = a;
    rb->written_ = true;
    rb->object->setPoseFromBody({p.x, p.y}, a * kRadToDeg);
  };
  // Bodies inside other bodies first, deepest first: a body moved after
  // them carries them along, as a parent carries its children; they are
  // then placed where their objects went at the next step.
  for (Rigidbody* rb : nested_) write(rb);
  for (Rigidbody* rb : bodies_)
    if (rb && rb->depth_ == 0) write(rb);
  for (Rigidbody* rb : nested_) {
    // The walk climbs past the direct parent, since a grandparent may have moved while the parent
    // stayed still. One moved ancestor is enough to queue the body.
    for (Rigidbody* p = rb->parentBody_; p; p = p->parentBody_)
      if (p->written_) {
        rb->moved_ = true;
        queue(rb);
        break;
      }
  }
}

}  // namespace kf
