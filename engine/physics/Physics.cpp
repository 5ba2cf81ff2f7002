// The physics world on Box2D 2.4.
//
// How the objects and Box2D are kept in step:
//  - Components never touch Box2D from their hooks. They queue themselves
//    (activation, deactivation, enabled changes, moves by code) and the world
//    applies the queue in sync(), which runs before every step and every query.
//    A component is first built when it is first activated in a live scene, so
//    templates and objects still being loaded never reach Box2D.
//  - Each collider's shapes are built in the frame of the body they belong to
//    (the nearest Rigidbody above, or a static body of its own), from the
//    object's world transform, so child colliders keep their relative position,
//    rotation and scale. The body's mass is then set exactly to Rigidbody::mass.
//  - A step: queued changes, fields that game code wrote directly (trigger,
//    enabled, body settings), forces, b2World::Step, poses back to the objects,
//    then the contact hooks. The set of touching collider pairs after the step
//    is compared with the previous step's. Box2D's listener only records
//    which contacts began or ended touching (no hook runs inside Box2D), and
//    the set is updated from those records, so a quiet world costs nothing;
//    after a trigger flag changed it is counted again from the contact list.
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
#include <array>
#include <cmath>

#include "engine/runtime/Engine.h"

namespace kf {

Vec2 PhysicsWorld::gravity{0, -9.81f};

namespace {

constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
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

inline Collider* colliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

b2Transform poseOf(const Object* o) {
  Vec3 p = o->position();
  return b2Transform(b2Vec2(p.x, p.y), b2Rot(o->rotation() * kDegToRad));
}

// ---- shapes ----

float cross3(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float signedArea(const std::vector<b2Vec2>& p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const b2Vec2& u = p[i];
    const b2Vec2& v = p[(i + 1) % n];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

bool isConvexCCW(const std::vector<b2Vec2>& p) {
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    if (cross3(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -1e-7f) return false;
  return true;
}

// Whether Box2D's b2PolygonShape::Set accepts these points as they are (at
// least three points apart from each other, some area); it falls back to a
// 1 x 1 box otherwise, which must never happen.
bool polygonOk(const std::vector<b2Vec2>& p) {
  if (p.size() < 3 || p.size() > b2_maxPolygonVertices) return false;
  const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop) * 4;
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = i + 1; j < p.size(); ++j)
      if (b2DistanceSquared(p[i], p[j]) < weld) return false;
  return std::fabs(signedArea(p)) > 1e-5f;
}

bool pointInTriangle(const b2Vec2& p, const b2Vec2& a, const b2Vec2& b, const b2Vec2& c) {
  return cross3(a, b, p) >= 0 && cross3(b, c, p) >= 0 && cross3(c, a, p) >= 0;
}

// Splits a simple counter-clockwise polygon into convex parts of at most
// b2_maxPolygonVertices: ear clipping, then neighbouring parts merged while
// the union stays convex.
void convexParts(const std::vector<b2Vec2>& pts, std::vector<std::vector<b2Vec2>>& out) {
  size_t n = pts.size();
  if (n < 3) return;
  if (n <= size_t(b2_maxPolygonVertices) && isConvexCCW(pts)) {
    out.push_back(pts);
    return;
  }
  std::vector<std::vector<int>> parts;
  std::vector<int> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = int(i);
  size_t guard = 0;
  while (idx.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    size_t m = idx.size();
    for (size_t i = 0; i < m; ++i) {
      int a = idx[(i + m - 1) % m], b = idx[i], c = idx[(i + 1) % m];
      if (cross3(pts[a], pts[b], pts[c]) <= 1e-9f) continue;  // reflex or flat
      bool inside = false;
      for (int k : idx) {
        if (k == a || k == b || k == c) continue;
        if (pointInTriangle(pts[k], pts[a], pts[b], pts[c])) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      parts.push_back({a, b, c});
      idx.erase(idx.begin() + long(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      // Not simple (or degenerate): drop the flattest vertex and go on.
      size_t best = 0;
      float bestArea = 1e30f;
      for (size_t i = 0; i < m; ++i) {
        float ar = std::fabs(cross3(pts[idx[(i + m - 1) % m]], pts[idx[i]], pts[idx[(i + 1) % m]]));
        if (ar < bestArea) {
          bestArea = ar;
          best = i;
        }
      }
      idx.erase(idx.begin() + long(best));
    }
  }
  if (idx.size() == 3 && cross3(pts[idx[0]], pts[idx[1]], pts[idx[2]]) > 0) parts.push_back(idx);

  // Merge neighbours (Hertel-Mehlhorn, greedily).
  auto toPts = [&](const std::vector<int>& ix) {
    std::vector<b2Vec2> v;
    v.reserve(ix.size());
    for (int i : ix) v.push_back(pts[i]);
    return v;
  };
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < parts.size() && !merged; ++i) {
      for (size_t j = i + 1; j < parts.size() && !merged; ++j) {
        auto& A = parts[i];
        auto& B = parts[j];
        if (A.size() + B.size() - 2 > size_t(b2_maxPolygonVertices)) continue;
        for (size_t k = 0; k < A.size() && !merged; ++k) {
          int u = A[k], v = A[(k + 1) % A.size()];
          for (size_t l = 0; l < B.size(); ++l) {
            if (B[l] != v || B[(l + 1) % B.size()] != u) continue;
            std::vector<int> M;
            for (size_t t = 0; t < A.size(); ++t) M.push_back(A[(k + 1 + t) % A.size()]);
            for (size_t t = 2; t < B.size(); ++t) M.push_back(B[(l + t) % B.size()]);
            if (isConvexCCW(toPts(M))) {
              A = M;
              parts.erase(parts.begin() + long(j));
              merged = true;
            }
            break;
          }
        }
      }
    }
  }
  for (auto& p : parts) out.push_back(toPts(p));
}

void applyMass(Rigidbody* rb) {
  rb->massDirty_ = false;
  rb->applied_.mass = rb->mass;
  b2Body* b = rb->body;
  if (!b || b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();  // from the shapes at density 1: centre and inertia
  b2MassData md;
  b->GetMassData(&md);
  float m = std::max(rb->mass, 1e-4f);
  b2MassData out;
  out.mass = m;
  out.center = md.center;
  out.I = md.mass > 0 ? md.I * (m / md.mass) : 0;
  b->SetMassData(&out);
}

// Applies settings that game code may have written straight into the fields.
void applyParams(Rigidbody* rb) {
  b2Body* b = rb->body;
  auto& a = rb->applied_;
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
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) {
      ce->contact->ResetFriction();
      ce->contact->ResetRestitution();
    }
  }
  if (mass) applyMass(rb);
}

}  // namespace

// ---- the world's private state ----

struct PhysicsWorld::Impl : b2ContactListener {
  explicit Impl(PhysicsWorld& w) : pw(w) {}
  PhysicsWorld& pw;

  std::vector<Rigidbody*> bodies;  // every Rigidbody with a b2Body
  std::vector<Rigidbody*> nested;  // those under another body, deepest first
  bool nestedDirty = false;
  std::vector<Collider*> colliders;  // every activated collider not removed
  std::vector<ConstantForce*> forces;
  std::vector<Rigidbody*> qBodies, qBodiesWork;
  std::vector<Collider*> qColliders, qCollidersWork;
  std::vector<Rigidbody*> massQueue;
  bool syncing = false;
  uint32_t nextId = 1;
  unsigned generation = 0;
  Vec2 appliedGravity{0, -9.81f};

  // A pair of colliders touching at the end of the last step, with the number
  // of touching Box2D contacts between their fixtures.
  struct Pair {
    uint64_t key;
    Collider* a;
    Collider* b;
    int count;
    bool operator<(const Pair& o) const { return key < o.key; }
  };
  std::vector<Pair> prevTrig, prevSolid, curTrig, curSolid;
  // What Box2D reported since: a contact began (+1) or ended (-1) touching.
  struct Change {
    uint64_t key;
    Collider* a;
    Collider* b;
    int delta;
    bool trig;
    bool operator<(const Change& o) const { return trig != o.trig ? trig < o.trig : key < o.key; }
  };
  std::vector<Change> changes;
  // The pairs are read again from the whole contact list at the next step
  // (at the start, and after a trigger flag changed: Box2D reports no change
  // of kind for a contact that stays touching).
  bool recount = true;
  struct Event {
    Collider* a;
    Collider* b;
  };
  std::vector<Event> enters, stays, exits, collisions, pendingExits;
  std::vector<b2Fixture*> hits;  // query scratch

  b2World& w() { return *pw.world_; }

  // Box2D calls these inside the step (and when it destroys a touching
  // contact, in sync); they only note the change, no hook runs here.
  void BeginContact(b2Contact* k) override { note(k, +1); }
  void EndContact(b2Contact* k) override { note(k, -1); }
  void note(b2Contact* k, int delta) {
    if (recount) return;
    b2Fixture* fa = k->GetFixtureA();
    b2Fixture* fb = k->GetFixtureB();
    Collider* a = colliderOf(fa);
    Collider* b = colliderOf(fb);
    if (!a || !b || a == b) return;
    Pair p = makePair(a, b);
    changes.push_back({p.key, p.a, p.b, delta, fa->IsSensor() || fb->IsSensor()});
  }

  static Pair makePair(Collider* a, Collider* b) {
    if (a->id_ > b->id_) std::swap(a, b);
    return {(uint64_t(a->id_) << 32) | b->id_, a, b, 1};
  }

  // ---- queue ----
  void queue(Rigidbody* rb) {
    if (rb->queued_ || rb->removed_) return;
    rb->queued_ = true;
    qBodies.push_back(rb);
  }
  void queue(Collider* c) {
    if (c->queued_ || c->removed_) return;
    c->queued_ = true;
    qColliders.push_back(c);
  }
  template <class T>
  static void eraseOne(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
  }

  void syncAll() {
    if (syncing || w().IsLocked()) return;
    syncing = true;
    for (;;) {
      if (!qBodies.empty()) {
        qBodiesWork.swap(qBodies);
        for (size_t i = 0; i < qBodiesWork.size(); ++i) {
          Rigidbody* rb = qBodiesWork[i];
          rb->queued_ = false;
          syncBody(rb);
        }
        qBodiesWork.clear();
        continue;
      }
      if (!qColliders.empty()) {
        qCollidersWork.swap(qColliders);
        for (size_t i = 0; i < qCollidersWork.size(); ++i) {
          Collider* c = qCollidersWork[i];
          c->queued_ = false;
          syncCollider(c);
        }
        qCollidersWork.clear();
        continue;
      }
      break;
    }
    for (Rigidbody* rb : massQueue) applyMass(rb);
    massQueue.clear();
    if (nestedDirty) rebuildNested();
    syncing = false;
  }

  // ---- bodies ----
  void markMass(Rigidbody* rb) {
    if (!rb->massDirty_) {
      rb->massDirty_ = true;
      massQueue.push_back(rb);
    }
  }

  void createBody(Rigidbody* rb, bool enabled) {
    b2BodyDef d;
    d.type = toB2(rb->type);
    b2Transform xf = poseOf(rb->object);
    d.position = xf.p;
    d.angle = xf.q.GetAngle();
    d.linearVelocity.Set(rb->storedVelocity.x, rb->storedVelocity.y);
    d.angularVelocity = rb->storedAngular * kDegToRad;
    d.gravityScale = rb->gravityScale;
    d.fixedRotation = rb->freezeRotation;
    d.bullet = rb->bullet;
    d.linearDamping = rb->linearDamping;
    d.enabled = enabled;
    d.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->body = w().CreateBody(&d);
    auto& a = rb->applied_;
    a.type = rb->type;
    a.mass = rb->mass;
    a.gravityScale = rb->gravityScale;
    a.linearDamping = rb->linearDamping;
    a.friction = rb->friction;
    a.bounciness = rb->bounciness;
    a.freezeRotation = rb->freezeRotation;
    a.bullet = rb->bullet;
    rb->syncX_ = d.position.x;
    rb->syncY_ = d.position.y;
    rb->syncAngle_ = d.angle;
    rb->moved_ = false;
    bodies.push_back(rb);
    markMass(rb);
    // Colliders below may have been built on their own or on a body above:
    // they move onto this one. Nested bodies below get a new parent body.
    queueSubtree(rb->object, rb);
    updateParentBody(rb);
  }

  void queueSubtree(Object* o, Rigidbody* self) {
    for (auto& comp : o->components()) {
      if (auto* c = dynamic_cast<Collider*>(comp.get())) {
        if (c->activated_) queue(c);
      } else if (auto* r = dynamic_cast<Rigidbody*>(comp.get())) {
        if (r != self && r->body) updateParentBody(r);
      }
    }
    for (Object* ch : o->children()) queueSubtree(ch, self);
  }

  void updateParentBody(Rigidbody* rb) {
    Object* p = rb->object->parent();
    Rigidbody* pb = p ? p->getInParent<Rigidbody>() : nullptr;
    if (pb && (pb->removed_ || !pb->body)) pb = nullptr;
    if (pb != rb->parentBody_) {
      rb->parentBody_ = pb;
      nestedDirty = true;
    }
  }

  void rebuildNested() {
    nestedDirty = false;
    nested.clear();
    for (Rigidbody* rb : bodies) {
      int d = 0;
      for (Rigidbody* p = rb->parentBody_; p && d < 64; p = p->parentBody_) ++d;
      rb->depth_ = d;
      if (d > 0) nested.push_back(rb);
    }
    std::stable_sort(nested.begin(), nested.end(),
                     [](Rigidbody* a, Rigidbody* b) { return a->depth_ > b->depth_; });
  }

  void teleport(Rigidbody* rb) {
    b2Transform xf = poseOf(rb->object);
    rb->body->SetTransform(xf.p, xf.q.GetAngle());
    if (rb->type != BodyType::Static) rb->body->SetAwake(true);
    rb->syncX_ = rb->body->GetPosition().x;
    rb->syncY_ = rb->body->GetPosition().y;
    rb->syncAngle_ = rb->body->GetAngle();
  }

  void syncBody(Rigidbody* rb) {
    if (rb->removed_ || !rb->activated_ || !alive(rb)) return;
    bool want = rb->isActiveAndEnabled();
    if (!rb->body) {
      createBody(rb, want);
      return;
    }
    if (want != rb->body->IsEnabled()) {
      if (!want) {
        b2Vec2 v = rb->body->GetLinearVelocity();
        rb->storedVelocity = {v.x, v.y};
        rb->storedAngular = rb->body->GetAngularVelocity() * kRadToDeg;
        rb->body->SetEnabled(false);
      } else {
        rb->body->SetEnabled(true);
        rb->moved_ = true;  // it may have been moved while away
      }
    }
    if (rb->moved_) {
      rb->moved_ = false;
      updateParentBody(rb);
      teleport(rb);
    }
    applyParams(rb);
  }

  void removeBody(Rigidbody* rb) {
    if (rb->removed_) return;
    rb->removed_ = true;
    if (rb->queued_) {
      eraseOne(qBodies, rb);
      rb->queued_ = false;
    }
    if (rb->massDirty_) {
      eraseOne(massQueue, rb);
      rb->massDirty_ = false;
    }
    for (ConstantForce* f : forces)
      if (f->body_ == rb) f->body_ = nullptr;
    if (rb->body) {
      for (Collider* c : rb->attached_) {
        c->fixtures.clear();
        c->owner_ = nullptr;
        queue(c);  // an object still alive below moves to a body above or its own
      }
      w().DestroyBody(rb->body);
      rb->body = nullptr;
      eraseOne(bodies, rb);
      eraseOne(nested, rb);
      for (Rigidbody* o : bodies)
        if (o->parentBody_ == rb) {
          o->parentBody_ = nullptr;
          queue(o);
          o->moved_ = true;
        }
      nestedDirty = true;
    }
    rb->attached_.clear();
    rb->parentBody_ = nullptr;
  }

  // ---- colliders ----
  void detach(Collider* c) {
    destroyFixtures(c);
    if (c->owner_) {
      eraseOne(c->owner_->attached_, c);
      if (c->owner_->body) markMass(c->owner_);
      c->owner_ = nullptr;
    }
    if (c->ownBody) {
      w().DestroyBody(c->ownBody);
      c->ownBody = nullptr;
      c->fixtures.clear();
    }
  }

  void destroyFixtures(Collider* c) {
    b2Body* b = c->owner_ ? c->owner_->body : c->ownBody;
    if (b)
      for (b2Fixture* f : c->fixtures) b->DestroyFixture(f);
    c->fixtures.clear();
  }

  // The collider's frame (origin and axes, scale included) in the frame of
  // the body it is built on.
  static void relativeFrame(const Collider* c, const Object* ref, float out[6]) {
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

  static bool sameFrame(const float a[6], const float b[6]) {
    for (int i = 0; i < 6; ++i)
      if (std::fabs(a[i] - b[i]) > (i < 2 ? 1e-4f : 1e-5f) * std::max(1.0f, std::fabs(a[i])))
        return false;
    return true;
  }

  void syncCollider(Collider* c) {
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
        c->ownBody = w().CreateBody(&d);
        c->shapeDirty_ = true;
      } else if (c->moved_) {
        b2Transform xf = poseOf(c->object);
        c->ownBody->SetTransform(xf.p, xf.q.GetAngle());
      }
      target = c->ownBody;
      ref = c->object;
    }
    c->moved_ = false;
    float rel[6];
    relativeFrame(c, ref, rel);
    if (c->shapeDirty_ || c->fixtures.empty() || !sameFrame(rel, c->rel_)) {
      buildShapes(c, target, rb, rel);
    } else if (c->isTrigger != c->appliedTrigger_) {
      applyTrigger(c);
    }
  }

  void buildShapes(Collider* c, b2Body* body, Rigidbody* rb, const float rel[6]) {
    destroyFixtures(c);
    std::copy(rel, rel + 6, c->rel_);
    c->shapeDirty_ = false;
    c->appliedTrigger_ = c->isTrigger;
    auto map = [&](Vec2 p) {
      return b2Vec2(rel[0] + rel[2] * p.x + rel[4] * p.y, rel[1] + rel[3] * p.x + rel[5] * p.y);
    };
    b2FixtureDef fd;
    fd.density = 1;
    fd.friction = rb ? rb->friction : kDefaultFriction;
    fd.restitution = rb ? rb->bounciness : 0;
    fd.isSensor = c->isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    auto addPolygon = [&](std::vector<b2Vec2> pts) {
      if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
      std::vector<std::vector<b2Vec2>> parts;
      convexParts(pts, parts);
      for (auto& part : parts) {
        if (!polygonOk(part)) continue;
        b2PolygonShape s;
        s.Set(part.data(), int32(part.size()));
        fd.shape = &s;
        c->fixtures.push_back(body->CreateFixture(&fd));
      }
    };
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
      float hx = box->size.x * 0.5f, hy = box->size.y * 0.5f;
      Vec2 o = box->offset;
      addPolygon({map({o.x - hx, o.y - hy}), map({o.x + hx, o.y - hy}), map({o.x + hx, o.y + hy}),
                  map({o.x - hx, o.y + hy})});
    } else if (auto* circle = dynamic_cast<CircleCollider*>(c)) {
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
      for (Vec2 p : poly->points) {
        b2Vec2 q = map(p + poly->offset);
        if (!pts.empty() && b2DistanceSquared(q, pts.back()) < 1e-10f) continue;
        pts.push_back(q);
      }
      while (pts.size() > 1 && b2DistanceSquared(pts.front(), pts.back()) < 1e-10f) pts.pop_back();
      if (pts.size() >= 3) addPolygon(std::move(pts));
    }
    if (rb) markMass(rb);
  }

  void applyTrigger(Collider* c) {
    c->appliedTrigger_ = c->isTrigger;
    for (b2Fixture* f : c->fixtures) {
      f->SetSensor(c->isTrigger);
      // Wake whatever touches it, so that Box2D looks at the pair again.
      for (b2ContactEdge* ce = f->GetBody()->GetContactList(); ce; ce = ce->next)
        ce->other->SetAwake(true);
    }
    recount = true;
  }

  void removeCollider(Collider* c) {
    if (c->removed_) return;
    c->removed_ = true;
    if (c->queued_) {
      eraseOne(qColliders, c);
      c->queued_ = false;
    }
    detach(c);
    if (c->listed_) {
      eraseOne(colliders, c);
      c->listed_ = false;
    }
    // Its pairs end now: the trigger exits go out with the next step's hooks.
    auto purge = [&](std::vector<Pair>& v, bool trig) {
      size_t o = 0;
      for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].a == c || v[i].b == c) {
          if (trig) pendingExits.push_back({v[i].a, v[i].b});
          continue;
        }
        v[o++] = v[i];
      }
      v.resize(o);
    };
    purge(prevTrig, true);
    purge(prevSolid, false);
  }

  // ---- after the step ----
  void writeBack() {
    auto write = [](Rigidbody* rb) {
      rb->written_ = false;
      b2Body* b = rb->body;
      if (rb->applied_.type == BodyType::Static || !b->IsEnabled()) return;
      const b2Vec2& p = b->GetPosition();
      float a = b->GetAngle();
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
    for (Rigidbody* rb : nested) write(rb);
    for (Rigidbody* rb : bodies)
      if (rb->depth_ == 0) write(rb);
    for (Rigidbody* rb : nested) {
      for (Rigidbody* p = rb->parentBody_; p; p = p->parentBody_)
        if (p->written_) {
          rb->moved_ = true;
          queue(rb);
          break;
        }
    }
  }

  void readContacts() {
    enters.clear();
    stays.clear();
    exits.clear();
    collisions.clear();
    for (auto& e : pendingExits)
      if (e.a) exits.push_back(e);
    pendingExits.clear();
    if (recount) {
      recountAll();
      return;
    }
    if (changes.empty()) {  // a quiet step: every trigger pair stays
      for (auto& p : prevTrig) stays.push_back({p.a, p.b});
      return;
    }
    std::sort(changes.begin(), changes.end());
    auto mid = std::partition_point(changes.begin(), changes.end(),
                                    [](const Change& c) { return !c.trig; });
    merge(prevSolid, changes.data(), changes.data() + (mid - changes.begin()), curSolid, false);
    merge(prevTrig, changes.data() + (mid - changes.begin()), changes.data() + changes.size(),
          curTrig, true);
    changes.clear();
  }

  // The pairs of one kind after the step: last step's, changed by the
  // contacts that began or ended touching since.
  void merge(std::vector<Pair>& prev, const Change* c, const Change* end, std::vector<Pair>& cur,
             bool trig) {
    cur.clear();
    size_t i = 0;
    while (i < prev.size() || c != end) {
      if (c == end || (i < prev.size() && prev[i].key < c->key)) {
        cur.push_back(prev[i]);
        if (trig) stays.push_back({prev[i].a, prev[i].b});
        ++i;
        continue;
      }
      uint64_t key = c->key;
      Collider* a = c->a;
      Collider* b = c->b;
      int delta = 0;
      for (; c != end && c->key == key; ++c) delta += c->delta;
      bool had = i < prev.size() && prev[i].key == key;
      if (had) {
        a = prev[i].a;  // still listed, so still alive
        b = prev[i].b;
      }
      int now = std::max(0, (had ? prev[i].count : 0) + delta);
      if (had) ++i;
      if (now > 0) {
        cur.push_back({key, a, b, now});
        if (!had)
          (trig ? enters : collisions).push_back({a, b});
        else if (trig)
          stays.push_back({a, b});
      } else if (had && trig) {
        exits.push_back({a, b});
      }
    }
    prev.swap(cur);
  }

  // Every touching pair from Box2D's contact list, compared with last step's.
  void recountAll() {
    recount = false;
    changes.clear();
    curTrig.clear();
    curSolid.clear();
    for (b2Contact* k = w().GetContactList(); k; k = k->GetNext()) {
      if (!k->IsTouching()) continue;
      b2Fixture* fa = k->GetFixtureA();
      b2Fixture* fb = k->GetFixtureB();
      Collider* a = colliderOf(fa);
      Collider* b = colliderOf(fb);
      if (!a || !b || a == b) continue;
      ((fa->IsSensor() || fb->IsSensor()) ? curTrig : curSolid).push_back(makePair(a, b));
    }
    auto squeeze = [](std::vector<Pair>& v) {
      std::sort(v.begin(), v.end());
      size_t o = 0;
      for (size_t i = 0; i < v.size(); ++i) {
        if (o && v[o - 1].key == v[i].key)
          ++v[o - 1].count;
        else
          v[o++] = v[i];
      }
      v.resize(o);
    };
    squeeze(curTrig);
    squeeze(curSolid);
    size_t i = 0, j = 0;
    while (i < curTrig.size() || j < prevTrig.size()) {
      if (j == prevTrig.size() || (i < curTrig.size() && curTrig[i].key < prevTrig[j].key)) {
        enters.push_back({curTrig[i].a, curTrig[i].b});
        ++i;
      } else if (i == curTrig.size() || prevTrig[j].key < curTrig[i].key) {
        exits.push_back({prevTrig[j].a, prevTrig[j].b});
        ++j;
      } else {
        stays.push_back({curTrig[i].a, curTrig[i].b});
        ++i;
        ++j;
      }
    }
    i = j = 0;
    while (i < curSolid.size()) {
      if (j == prevSolid.size() || curSolid[i].key < prevSolid[j].key) {
        collisions.push_back({curSolid[i].a, curSolid[i].b});
        ++i;
      } else if (prevSolid[j].key < curSolid[i].key) {
        ++j;
      } else {
        ++i;
        ++j;
      }
    }
    prevTrig.swap(curTrig);
    prevSolid.swap(curSolid);
  }

  enum class Hook { Enter, Stay, Exit, Collision };

  // Each hook may change anything; `generation` moves on when colliders are
  // freed (a scene unloaded from a hook) or the world is cleared, and then
  // the delivery stops at once.
  void deliverTo(Object* o, Hook h, Collider* other, unsigned gen) {
    if (!o || !o->alive()) return;
    // By index: a hook may add components to its own object.
    for (size_t i = 0; i < o->components().size() && gen == generation; ++i) {
      Component* comp = o->components()[i].get();
      if (!comp->isBehaviour() || !comp->isActiveAndEnabled()) continue;
      auto* b = static_cast<Behaviour*>(comp);
      switch (h) {
        case Hook::Enter:
          b->onTriggerEnter(other);
          break;
        case Hook::Stay:
          b->onTriggerStay(other);
          break;
        case Hook::Exit:
          b->onTriggerExit(other);
          break;
        case Hook::Collision:
          b->onCollisionEnter(other);
          break;
      }
    }
  }

  // The behaviours on the collider's object, then on its body's object.
  // Enter, stay and collision need both colliders alive; an exit reaches the
  // live side whatever became of the other collider.
  void deliverSide(Hook h, Collider* self, Collider* other, unsigned gen) {
    if (!alive(self) || (h != Hook::Exit && !alive(other))) return;
    Object* o = self->object;
    Object* bo = self->owner_ ? self->owner_->object : nullptr;
    deliverTo(o, h, other, gen);
    if (gen != generation || !alive(self)) return;
    if (bo && bo != o) deliverTo(bo, h, other, gen);
  }

  void deliver(std::vector<Event>& list, Hook h, unsigned gen) {
    for (size_t i = 0; i < list.size() && gen == generation; ++i) {
      Collider* a = list[i].a;
      Collider* b = list[i].b;
      if (!a || !b) continue;  // forgotten
      deliverSide(h, a, b, gen);
      if (gen != generation) return;
      deliverSide(h, b, a, gen);
    }
  }

  void deliverAll() {
    unsigned gen = generation;
    deliver(enters, Hook::Enter, gen);
    deliver(stays, Hook::Stay, gen);
    deliver(exits, Hook::Exit, gen);
    deliver(collisions, Hook::Collision, gen);
  }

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
    w().QueryAABB(&cb, box);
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

PhysicsWorld::PhysicsWorld(Engine& e)
    : engine_(e),
      world_(std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y))),
      impl_(std::make_unique<Impl>(*this)) {
  world_->SetContactListener(impl_.get());
  impl_->appliedGravity = gravity;
}

PhysicsWorld::~PhysicsWorld() {
  // The components are gone by now (the engine removes every object first);
  // the Box2D world frees its own bodies.
  world_->SetContactListener(nullptr);
}

PhysicsWorld* PhysicsWorld::current() {
  return Engine::exists() ? &Engine::get().physics() : nullptr;
}

void PhysicsWorld::sync() { impl_->syncAll(); }

void PhysicsWorld::markDirty(Rigidbody* rb) { impl_->queue(rb); }
void PhysicsWorld::markDirty(Collider* c) { impl_->queue(c); }

void PhysicsWorld::addBody(Rigidbody* rb) {
  if (rb->removed_) return;
  rb->activated_ = true;
  impl_->queue(rb);
}
void PhysicsWorld::removeBody(Rigidbody* rb) { impl_->removeBody(rb); }

void PhysicsWorld::addCollider(Collider* c) {
  if (c->removed_) return;
  if (!c->activated_) {
    c->activated_ = true;
    c->id_ = impl_->nextId++;
  }
  if (!c->listed_) {
    c->listed_ = true;
    impl_->colliders.push_back(c);
  }
  impl_->queue(c);
}
void PhysicsWorld::removeCollider(Collider* c) { impl_->removeCollider(c); }

void PhysicsWorld::addConstantForce(ConstantForce* f) {
  if (f->listed_) return;
  f->listed_ = true;
  impl_->forces.push_back(f);
}
void PhysicsWorld::removeConstantForce(ConstantForce* f) {
  if (!f->listed_) return;
  f->listed_ = false;
  f->body_ = nullptr;
  Impl::eraseOne(impl_->forces, f);
}

void PhysicsWorld::forget(Collider* c) {
  Impl& m = *impl_;
  m.removeCollider(c);  // normally done already, by onRemoved
  ++m.generation;       // a delivery under way stops
  for (auto* list : {&m.enters, &m.stays, &m.exits, &m.collisions, &m.pendingExits})
    for (auto& ev : *list)
      if (ev.a == c || ev.b == c) ev.a = ev.b = nullptr;
}

void PhysicsWorld::transformMoved(Object* o) {
  if (!o) return;
  for (auto& comp : o->components()) {
    if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
      if (rb->activated_) {
        rb->moved_ = true;
        impl_->queue(rb);
      }
    } else if (auto* c = dynamic_cast<Collider*>(comp.get())) {
      if (c->activated_) {
        c->moved_ = true;
        impl_->queue(c);
      }
    }
  }
  for (Object* ch : o->children()) transformMoved(ch);
}

void PhysicsWorld::clear() {
  Impl& m = *impl_;
  ++m.generation;
  m.prevTrig.clear();
  m.prevSolid.clear();
  m.curTrig.clear();
  m.curSolid.clear();
  m.enters.clear();
  m.stays.clear();
  m.exits.clear();
  m.collisions.clear();
  m.pendingExits.clear();
  m.changes.clear();
  m.recount = true;
}

void PhysicsWorld::step(float dt) {
  Impl& m = *impl_;
  if (world_->IsLocked()) return;
  if (!(gravity == m.appliedGravity)) {
    m.appliedGravity = gravity;
    world_->SetGravity(b2Vec2(gravity.x, gravity.y));
    for (Rigidbody* rb : m.bodies) rb->body->SetAwake(true);
  }
  // Flags game code wrote straight into the fields.
  for (Collider* c : m.colliders) {
    if (c->enabled != c->appliedEnabled_)
      m.queue(c);
    else if (c->isTrigger != c->appliedTrigger_)
      m.applyTrigger(c);
  }
  m.syncAll();
  for (Rigidbody* rb : m.bodies) {
    applyParams(rb);
    if (rb->pendingForce.x != 0 || rb->pendingForce.y != 0) {
      b2Body* b = rb->body;
      if (b->IsEnabled() && b->GetType() == b2_dynamicBody)
        b->ApplyForceToCenter(b2Vec2(rb->pendingForce.x, rb->pendingForce.y), true);
      rb->pendingForce = {};
    }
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
  m.writeBack();
  m.readContacts();
  m.deliverAll();
}

std::vector<Collider*> PhysicsWorld::overlapCircle(Vec2 center, float radius) const {
  Impl& m = *impl_;
  m.syncAll();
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
  m.syncAll();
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
  m.syncAll();
  b2AABB box;
  box.lowerBound.Set(p.x - 1e-4f, p.y - 1e-4f);
  box.upperBound.Set(p.x + 1e-4f, p.y + 1e-4f);
  b2Vec2 q(p.x, p.y);
  return m.query(box, [&](b2Fixture* f) { return f->TestPoint(q); });
}

bool PhysicsWorld::isTouching(const Collider* a, const Collider* b) const {
  Impl& m = *impl_;
  m.syncAll();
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
  if (body && !body->GetWorld()->IsLocked()) applyParams(this);
}

void Rigidbody::setGravityScale(float g) {
  gravityScale = g;
  if (body && !body->GetWorld()->IsLocked()) applyParams(this);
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

Collider::Collider(const Collider& o) : Component(o), offset(o.offset), isTrigger(o.isTrigger) {}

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
