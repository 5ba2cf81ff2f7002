/*
 * Keeps the object tree and its transforms, and passes activation changes, delayed calls and
 * routines to the current host. Objects store local values; world position, rotation and scale are
 * worked out on each call by walking up the parents. Changes of shape move the shared tree
 * revision, while the public transform setters tell the components of the whole subtree.
 * Activation and enabling work without a host, but delayed calls and routines need one.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Host.h"
#include "engine/core/Scene.h"

namespace kf {

namespace {
// Not owned. It must be cleared before the host dies, since the code here tests it for null and
// nothing more.
ObjectHost* gHost = nullptr;

ObjectHost& host() {
  assert(gHost && "no engine");
  return *gHost;
}
}  // namespace

ObjectHost* ObjectHost::current() { return gHost; }
void ObjectHost::setCurrent(ObjectHost* h) { gHost = h; }

// ---- Scene ----

Object* Scene::create(const std::string& n, Object* parent) {
  // Each object has its own heap block, so the raw pointers in roots and children stay valid when
  // this vector grows.
  owned.push_back(std::make_unique<Object>());
  Object* o = owned.back().get();
  o->name = n;
  o->scene_ = this;
  Object::treeChanged();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  } else {
    roots.push_back(o);
  }
  return o;
}

// ---- Component ----

void Component::setEnabled(bool on) {
  if (enabled == on) return;
  enabled = on;
  // A component not yet on an object just keeps the flag. Writing `enabled` directly skips this
  // report.
  if (gHost && object) gHost->componentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled && object && object->alive() && object->activeInHierarchy();
}

// ---- Behaviour: delayed calls and routines, kept by the host ----

void Behaviour::invoke(const std::string& op, float delaySeconds) {
  host().invoke(this, op, delaySeconds);
}
void Behaviour::cancelInvoke() { host().cancelInvoke(this, nullptr); }
void Behaviour::cancelInvoke(const std::string& op) { host().cancelInvoke(this, &op); }
bool Behaviour::isInvoking(const std::string& op) const { return host().isInvoking(this, op); }
int Behaviour::startRoutine(Routine r) { return host().startRoutine(this, std::move(r)); }
void Behaviour::stopRoutines() { host().stopRoutines(this); }

bool Behaviour::call(const std::string& op, const Arg& arg) {
  if (!info) return false;
  const OpInfo* o = info->op(op, argKind(arg));
  if (!o) return false;
  o->call(this, arg);
  return true;
}

// ---- Object: hierarchy ----

Object* Object::find(const std::string& path) const {
  const Object* cur = this;
  size_t start = 0;
  // For "a/b" the first turn looks up "a" and moves start to 2, the second looks up "b" and stops.
  // An empty path looks for a child with an empty name; it does not return this object.
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Object* next = nullptr;
    for (auto* c : cur->children_)
      if (!c->destroyed_ && c->name == part) {
        // The first living child of that name is taken for good: if it lacks the next name, a
        // later sibling sharing its name is not tried.
        next = c;
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Object*>(cur);
}

std::string Object::path() const {
  std::string p = name;
  for (Object* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
  return p;
}

void Object::setParent(Object* p, bool keepWorld) {
  if (p == parent_ || p == this) return;
  for (Object* a = p; a; a = a->parent_)
    if (a == this) return;  // would make a loop
  treeChanged();
  // Taken before parent_ changes, because all four are worked out by walking the parents.
  bool wasActive = activeInHierarchy();
  Vec3 wp = position();
  float wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else if (scene_) {
    auto& r = scene_->roots;
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
  }
  parent_ = p;
  if (p) {
    p->children_.push_back(this);
  } else if (scene_) {
    scene_->roots.push_back(this);
  }
  if (keepWorld) {
    Vec3 ps = p ? p->lossyScale() : Vec3{1, 1, 1};
    // A world scale of 6 under a parent scaled by 2 becomes a local 3. A parent scale of 0 cannot
    // be divided out, so the world value is kept as the local one.
    localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                   ps.z != 0 ? ws.z / ps.z : ws.z};
    setRotation(wr);
    setPosition(wp);
  }
  // Needed when keepWorld is false: no setter has run, yet the world pose may differ under the new
  // parent.
  transformChanged();
  bool nowActive = activeInHierarchy();
  if (gHost && wasActive != nowActive) {
    if (nowActive)
      gHost->hierarchyActivated(this);
    else
      gHost->hierarchyDeactivated(this);
  }
}

void Object::setActive(bool on) {
  if (active_ == on || destroyed_) return;
  treeChanged();
  bool was = activeInHierarchy();
  active_ = on;
  bool now = activeInHierarchy();
  // Under an inactive parent the flag changes but the effective state does not, so the host hears
  // nothing.
  if (was == now || !gHost) return;
  if (now)
    gHost->hierarchyActivated(this);
  else
    gHost->hierarchyDeactivated(this);
}

// ---- Object: transform ----

bool Object::rootScreenScale(float& s) const {
  return !parent_ && screenPart_ && screenPart_->screenScale(s);
}

Object::Affine Object::localMatrix() const {
  Affine m;
  if (float s; rootScreenScale(s)) {
    // A screen-scaled root ignores its own local position, rotation and scale here.
    m.a = m.d = s;
    return m;
  }
  // By the bits, so that -0 and NaN get their own values as before.
  if (std::memcmp(&localRot_, &trigDeg_, sizeof(float)) != 0) {
    // The cache starts out right for angle 0. This const method writes it, so transforms of one
    // object must not be read from two threads at once.
    float r = localRot_ * kDegToRad;
    trigDeg_ = localRot_;
    cos_ = std::cos(r);
    sin_ = std::sin(r);
  }
  float cs = cos_, sn = sin_;
  // The x axis goes in a, b and the y axis in c, d. Turned 90 degrees with scale (2, 3), a and d
  // are about 0, b is 2 and c is -3, so local (1, 0) maps to (0, 2) before the offset.
  m.a = cs * localScale_.x;
  m.b = sn * localScale_.x;
  m.c = -sn * localScale_.y;
  m.d = cs * localScale_.y;
  Vec2 off = rectPart_ ? rectPart_->anchorOffset() : Vec2{};
  m.tx = localPos_.x + off.x;
  m.ty = localPos_.y + off.y;
  return m;
}

Object::Affine Object::worldMatrix() const {
  Affine m = localMatrix();
  // The parent goes on the left, since the right-hand map is applied first.
  for (const Object* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

void Object::setLocalPosition(Vec3 p) {
  localPos_ = p;
  transformChanged();
}
void Object::setLocalRotation(float deg) {
  localRot_ = wrapDegrees(deg);
  transformChanged();
}
void Object::setLocalScale(Vec3 s) {
  localScale_ = s;
  transformChanged();
}

Vec3 Object::position() const {
  Affine m = worldMatrix();
  float z = 0;
  // Depth simply adds up along the parents; their scale and rotation do not affect it.
  for (const Object* o = this; o; o = o->parent_) z += o->localPos_.z;
  return {m.tx, m.ty, z};
}

float Object::rotation() const {
  float r = 0;
  for (const Object* o = this; o; o = o->parent_) r += o->localRot_;
  return wrapDegrees(r);
}

Vec3 Object::lossyScale() const {
  Vec3 s{1, 1, 1};
  for (const Object* o = this; o; o = o->parent_) {
    // Matches localMatrix: the screen scale stands in for the local x and y scale, and z is left
    // alone.
    if (float c; o->rootScreenScale(c)) {
      s = {s.x * c, s.y * c, s.z};
      continue;
    }
    s = {s.x * o->localScale_.x, s.y * o->localScale_.y, s.z * o->localScale_.z};
  }
  return s;
}

Vec2 Object::toWorld(Vec2 local) const {
  Affine m = worldMatrix();
  return {m.a * local.x + m.c * local.y + m.tx, m.b * local.x + m.d * local.y + m.ty};
}

Vec2 Object::toLocal(Vec2 world) const {
  Affine m = worldMatrix();
  float det = m.a * m.d - m.b * m.c;
  // A map squashed flat, such as by a scale of 0 on one axis, has no inverse; the answer is then
  // (0, 0).
  if (std::fabs(det) < 1e-12f) return {};
  float x = world.x - m.tx, y = world.y - m.ty;
  return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det};
}

void Object::setPosition(Vec3 p) {
  float pz = 0;
  for (const Object* o = parent_; o; o = o->parent_) pz += o->localPos_.z;
  Vec2 inParent = parent_ ? parent_->toLocal({p.x, p.y}) : Vec2{p.x, p.y};
  // localMatrix adds the anchor offset, so it is taken off here for the object to land on p.
  Vec2 off = rectPart_ ? rectPart_->anchorOffset() : Vec2{};
  localPos_ = {inParent.x - off.x, inParent.y - off.y, p.z - pz};
  transformChanged();
}

void Object::setRotation(float deg) {
  float pr = parent_ ? parent_->rotation() : 0;
  // World 10 under a parent at 350 gives -340, stored as 20; rotation() then reads 370, wrapped
  // back to 10.
  localRot_ = wrapDegrees(deg - pr);
  transformChanged();
}

void Object::setPoseFromBody(Vec2 pos, float deg) {
  Vec2 inParent = parent_ ? parent_->toLocal(pos) : pos;
  localPos_.x = inParent.x;
  localPos_.y = inParent.y;
  float pr = parent_ ? parent_->rotation() : 0;
  localRot_ = wrapDegrees(deg - pr);
}

void Object::transformChanged() {
  if (destroyed_) return;
  // Hooks run while these lists are walked, so they must not add components to this object or
  // change its children.
  for (auto& c : components_) c->onTransformChanged();
  for (auto* ch : children_) ch->transformChanged();
}

// ---- Object: components ----

Component* Object::get(const std::string& className) const {
  const ClassInfo* want = Registry::get().find(className);
  if (!want) return nullptr;
  for (auto& c : components_)
    if (c->info && c->info->isA(want)) return c.get();
  return nullptr;
}

Component* Object::addComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object = this;
  treeChanged();  // a canvas added makes a root an interface's
  // Info set beforehand is kept; otherwise the component's dynamic type is looked up.
  if (!raw->info) raw->info = Registry::get().find(typeid(*raw));
  if (raw->isRect()) rectPart_ = raw;
  // Whether a component scales to the screen is a matter of its kind, so the first that does is
  // the one every transform asks.
  if (float s; !screenPart_ && raw->screenScale(s)) screenPart_ = raw;
  components_.push_back(std::move(c));
  // Called once the component is in the list with object and info set, so the hook can already
  // find it through get(). The host hears of it afterwards.
  raw->onAttach();
  if (gHost) gHost->componentAdded(raw);
  return raw;
}

void Object::markDestroyed() {
  destroyed_ = true;
  treeChanged();
}

Object::~Object() { treeChanged(); }

// Open addressing over a power-of-two table, so the mask works as a modulo. Staying at most half
// full leaves empty slots, which end the probing here and in find(). The first add makes 64 slots;
// the 33rd type, with 66 > 64, doubles them to 128.
void CastAnswers::add(const std::type_info* type, bool isA) {
  if ((used_ + 1) * 2 > slots_.size()) {  // kept at most half full
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
    // Re-adding the old entries counts them again.
    used_ = 0;
    for (const Slot& o : old)
      if (o.type) add(o.type, o.isA);
  }
  size_t i = hash(type) & (slots_.size() - 1);
  while (slots_[i].type && slots_[i].type != type) i = (i + 1) & (slots_.size() - 1);
  if (!slots_[i].type) ++used_;
  slots_[i] = {type, isA};
}

}  // namespace kf
