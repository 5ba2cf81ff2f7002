// Scene objects and their components.
//
// Objects are owned by the scene that holds them and live until that scene is
// unloaded, even after they are destroyed: a destroyed object is cut out of
// its hierarchy and every lookup, but a behaviour that still holds a pointer
// to it finds a dead object (alive() == false) instead of freed memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace kf {

class Object;
class Scene;
class Collider;  // the contact hooks' argument (physics); the one name the floor takes from above

class Component {
 public:
  virtual ~Component() = default;
  Object* object = nullptr;
  const ClassInfo* info = nullptr;  // set when the component is added
  bool enabled = true;

  // Enable or disable; behaviours get their enable or disable hook when this
  // changes whether they run.
  void setEnabled(bool on);
  // Enabled, on an object active in the hierarchy.
  bool isActiveAndEnabled() const;
  // The running engine, for behaviours: answered by the runtime's `engineOf`
  // (runtime/Engine.h), found for this component's namespace where the call is made,
  // so the floor names nothing of the runtime.
  template <class Self = Component>
  auto& engine() const {
    return engineOf(static_cast<const Self&>(*this));
  }

  // Hooks the engine calls on every component. Behaviours add the game hooks.
  virtual void onAttach() {}       // added to an object (at load or by code)
  virtual void onActivated() {}    // object became active in the hierarchy (or component enabled)
  virtual void onDeactivated() {}  // the way back
  virtual void onEnabledChanged() {}    // `enabled` changed
  virtual void onTransformChanged() {}  // code moved the object (or a parent)
  virtual void onRemoved() {}           // object destroyed or its scene unloaded
  virtual bool isBehaviour() const { return false; }

  // Interface elements place their objects themselves; the interface layer
  // overrides these. A rectangle's anchors shift its object's local position,
  // and a canvas at the root fills the screen at its own scale.
  virtual bool isRect() const { return false; }
  virtual Vec2 anchorOffset() const { return {}; }
  virtual bool screenScale(float& /*pixelsPerUnit*/) const { return false; }
};

// `c` as a T, or null (defined below).
template <class T>
T* componentAs(Component* c);

class Object {
 public:
  // Moves on whenever the tree may have changed shape: an object made, freed, destroyed, moved
  // to another parent or scene, or turned on or off. What is worked out from the tree (the
  // interface's draw order) is kept until it moves.
  static uint64_t treeRevision() { return treeRevision_; }
  static void treeChanged() { ++treeRevision_; }
  ~Object();
  std::string name;
  std::string tag;

  // ---- hierarchy and activation ----
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  Object* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // A child by name, or by a path of names "a/b".
  Object* find(const std::string& path) const;
  // Keeps the world position, rotation and scale unless `keepWorld` is false.
  void setParent(Object* p, bool keepWorld = true);
  std::string path() const;  // "Root/Child/Leaf"

  bool activeSelf() const { return active_; }
  inline bool activeInHierarchy() const;
  void setActive(bool on);

  bool alive() const { return !destroyed_; }
  bool destroyed() const { return destroyed_; }
  Scene* scene() const { return scene_; }

  // ---- transform: local values, and world values derived from the parents ----
  Vec3 localPosition() const { return localPos_; }
  float localRotation() const { return localRot_; }  // degrees about z, in [0, 360)
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(float deg);
  void setLocalScale(Vec3 s);

  Vec3 position() const;  // world; for interface elements, screen pixels
  float rotation() const;
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setPosition(float x, float y) { setPosition({x, y, position().z}); }
  void setRotation(float deg);
  // The physics step writes a body's pose back without telling the body again.
  void setPoseFromBody(Vec2 pos, float deg);
  // A point of this object's local space in world space, and back.
  Vec2 toWorld(Vec2 local) const;
  Vec2 toLocal(Vec2 world) const;
  // The whole map from local space to world space (screen pixels for
  // interface elements): x' = a x + c y + tx, y' = b x + d y + ty. One call
  // gives what toWorld gives for every point.
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // The map that applies m first, then q.
    friend Affine operator*(const Affine& q, const Affine& m) {
      Affine r;
      r.a = q.a * m.a + q.c * m.b;
      r.b = q.b * m.a + q.d * m.b;
      r.c = q.a * m.c + q.c * m.d;
      r.d = q.b * m.c + q.d * m.d;
      r.tx = q.a * m.tx + q.c * m.ty + q.tx;
      r.ty = q.b * m.tx + q.d * m.ty + q.ty;
      return r;
    }
  };
  Affine worldMatrix() const;

  // ---- components ----
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto t = componentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* getInChildren() const;  // this object first, then children depth-first (active or not)
  template <class T>
  T* getInParent() const;  // this object first, then its ancestors
  Component* get(const std::string& className) const;
  // Adds a component made by code (not loaded from a scene).
  template <class T>
  T* add() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    addComponent(std::move(c));
    return raw;
  }
  Component* addComponent(std::unique_ptr<Component> c);

  // The object's interface rectangle (a RectTransform) or null: the interface layer's `rectOf`
  // (ui/Ui.h) answers it, found as engine() finds `engineOf`.
  template <class Self = Object>
  auto* rect() const {
    return rectOf(static_cast<const Self*>(this));
  }
  Component* rectPart() const { return rectPart_; }  // the same, as the floor sees it

  // Engine bookkeeping.
  bool keepAcrossLoads = false;
  int order = 0;  // creation order within its scene, for stable draw order

 private:
  friend class Scene;
  friend class ObjectUpkeep;
  Affine localMatrix() const;
  void transformChanged();
  void markDestroyed();
  bool rootScreenScale(float& s) const;  // a root canvas's scale; false for others

  static inline uint64_t treeRevision_ = 0;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  Scene* scene_ = nullptr;
  bool active_ = true;
  bool destroyed_ = false;
  bool pendingDestroy_ = false;
  Vec3 localPos_;
  float localRot_ = 0;
  Vec3 localScale_{1, 1, 1};
  std::vector<std::unique_ptr<Component>> components_;
  Component* rectPart_ = nullptr;  // the interface rectangle, for the anchor offset
  // The component that scales a root to the screen (a canvas), found once when it is added, so
  // that transforms never search the components.
  Component* screenPart_ = nullptr;
  // cos and sin of the local rotation, kept with the angle they are for: a transform recomputes
  // them only when the angle has changed since.
  mutable float trigDeg_ = 0, cos_ = 1, sin_ = 0;
};

// The bookkeeping of whatever runs and builds objects (the runtime, the scene loader): the state
// they set without the hooks and checks of the public setters. Nothing else uses it.
class ObjectUpkeep {
 public:
  static bool& active(Object& o) { return o.active_; }
  static Vec3& localPosition(Object& o) { return o.localPos_; }
  static float& localRotation(Object& o) { return o.localRot_; }
  static Vec3& localScale(Object& o) { return o.localScale_; }
  static bool& pendingDestroy(Object& o) { return o.pendingDestroy_; }
  static void setScene(Object& o, Scene* s) { o.scene_ = s; }
  static void markDestroyed(Object& o) { o.markDestroyed(); }
  static std::vector<Object*>& children(Object& o) { return o.children_; }
};

// Whether components of one class are a T, answered by dynamic_cast once per class and kept
// (per thread, by the address of the class's type_info): a lookup by class asks it of every
// component of an object, and a failed dynamic_cast compares type names on the way.
class CastAnswers {
 public:
  // 1: a T, 0: not, -1: not asked yet.
  int find(const std::type_info* type) const {
    if (slots_.empty()) return -1;
    for (size_t i = hash(type) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].type == type) return slots_[i].isA;
      if (!slots_[i].type) return -1;
    }
  }
  void add(const std::type_info* type, bool isA);

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    bool isA = false;
  };
  static size_t hash(const std::type_info* t) {
    return size_t((reinterpret_cast<uintptr_t>(t) >> 3) * 0x9E3779B97F4A7C15ull);
  }
  std::vector<Slot> slots_;
  size_t used_ = 0;
};

template <class T>
T* componentAs(Component* c) {
  if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>) {
    thread_local CastAnswers answers;
    const std::type_info* type = &typeid(*c);
    int known = answers.find(type);
    if (known < 0) {
      known = dynamic_cast<T*>(c) ? 1 : 0;
      answers.add(type, known == 1);
    }
    return known ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

// Inline: the frame asks it of every behaviour it calls, several times a step.
inline bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_ || o->destroyed_) return false;
  return true;
}

inline bool alive(const Object* o) { return o && o->alive(); }
inline bool alive(const Component* c) { return c && c->object && c->object->alive(); }

template <class T>
T* Object::getInChildren() const {
  if (auto t = get<T>()) return t;
  for (auto* ch : children_)
    if (auto t = ch->getInChildren<T>()) return t;
  return nullptr;
}
template <class T>
T* Object::getInParent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (auto t = o->get<T>()) return t;
  return nullptr;
}

// A pointer event on a collider: where the finger that caused it is.
struct PointerHit {
  Vec2 screen;     // pixels, origin bottom left
  Vec2 world;      // through the main camera
  int finger = 0;  // its touch id (0: the mouse, the primary pointer)
};

// Game code is made of behaviours. Hooks are called in the order of a frame
// (see Engine.h); a behaviour gets its per-frame hooks only while it is
// enabled on an active object, and only after its first-frame hook.
class Behaviour : public Component {
 public:
  bool isBehaviour() const override { return true; }

  static constexpr unsigned char kQuietFixed = 1, kQuietUpdate = 2, kQuietLate = 4;
  unsigned char quiet = 0;  // per-frame hooks found to be the base's (above)

  virtual void awake() {}      // creation: once, when first active in the hierarchy
  virtual void onEnable() {}   // every time it becomes enabled and active
  virtual void onDisable() {}  // the way back
  virtual void start() {}      // once, before the first update
  // The base's per-frame hooks do nothing and say so in `quiet`: the frame
  // then skips them for this behaviour. An override never calls them.
  virtual void fixedUpdate() { quiet |= kQuietFixed; }
  virtual void update() { quiet |= kQuietUpdate; }
  virtual void lateUpdate() { quiet |= kQuietLate; }
  virtual void onDestroy() {}
  virtual void onFocus(bool /*focused*/) {}

  virtual void onTriggerEnter(Collider* /*other*/) {}
  virtual void onTriggerStay(Collider* /*other*/) {}
  virtual void onTriggerExit(Collider* /*other*/) {}
  virtual void onCollisionEnter(Collider* /*other*/) {}

  virtual void onPointerDown(const PointerHit&) {}
  virtual void onPointerDrag(const PointerHit&) {}
  virtual void onPointerUp(const PointerHit&) {}
  virtual void onPointerOver(const PointerHit&) {}
  virtual void onPointerExit(const PointerHit&) {}

  // Delayed calls by operation name, on scaled game time.
  void invoke(const std::string& op, float delaySeconds);
  void cancelInvoke();                       // every pending call of this behaviour
  void cancelInvoke(const std::string& op);  // those of one operation
  bool isInvoking(const std::string& op) const;
  // Calls a registered operation now; false when there is none.
  bool call(const std::string& op, const Arg& arg = {});

  // A routine runs once at once, then once a frame (after the delayed calls)
  // until it returns false. It stops with the behaviour's object deactivated
  // or destroyed, and does not advance while the time scale is 0.
  using Routine = std::function<bool()>;
  int startRoutine(Routine r);
  void stopRoutines();

  // Engine bookkeeping.
  bool awoken = false;
  bool started = false;
  bool enabledHookDone = false;  // the enable hook ran and the disable hook not since
};

}  // namespace kf
