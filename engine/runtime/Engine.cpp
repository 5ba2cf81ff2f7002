// The engine's objects and the frame: lookups, creating, copying and
// destroying objects, the activation hooks, and the frame loop itself. The
// scenes live in EngineScenes.cpp, delayed calls and routines in
// EngineTimers.cpp, the picture in EngineDraw.cpp.
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cassert>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/ui/Ui.h"

namespace kf {

namespace {
Engine* gEngine = nullptr;
}

Engine::Engine(Platform* platform) : platform_(platform ? platform : &defaultPlatform_) {
  gEngine = this;
  physics_ = std::make_unique<PhysicsWorld>();
  physics_->posesWritten = [this] {
    if (interpolateDraw) noteStepEnd();
  };
  ui_ = std::make_unique<UiSystem>(
      input, [this] { return allObjects(); },
      [this](const std::function<void(Object*)>& fn) {
        forEachRoot([&](Object* r) {
          fn(r);
          return true;
        });
      });
  rosters_ = {&animators_, &audioSources_, &cameras_, &ui_->modals()};
  templates_ = std::make_unique<Scene>();
  templates_->name = "templates";
  kept_ = std::make_unique<Scene>();
  kept_->name = "kept";
  kept_->live = true;
  device.setClockSource([this] { return double(time.unscaledTime); });
  audio.setDeviceSource([this] { return platform_->audio(); });
  // This engine is the one that runs: the modules reach it through these.
  ObjectHost::setCurrent(this);
  PhysicsWorld::setCurrent(physics_.get());
  AudioLibrary::setCurrent(&audio);
  Screen::setSource([this] { return screenSize(); });
}

Engine::~Engine() {
  unloadScenes(false);
  // Kept objects go too.
  for (Object* r : std::vector<Object*>(kept_->roots)) deactivateTree(r, true);
  behaviours_.clear();
  for (auto& list : hooked_) list.clear();
  physics_->clear();
  if (gEngine == this) {
    gEngine = nullptr;
    ObjectHost::setCurrent(nullptr);
    PhysicsWorld::setCurrent(nullptr);
    AudioLibrary::setCurrent(nullptr);
    Screen::setSource(nullptr);
  }
}

Engine& Engine::get() {
  assert(gEngine && "no engine");
  return *gEngine;
}
bool Engine::exists() { return gEngine != nullptr; }

Vec2 Engine::screenSize() const { return platform_->screenSize(); }

// ---- objects ----

std::vector<Object*> Engine::allObjects() const {
  std::vector<Object*> out;
  forEachObject([&](Object* o) {
    out.push_back(o);
    return true;
  });
  return out;
}

Object* Engine::find(const std::string& nameOrPath) const {
  if (nameOrPath.find('/') != std::string::npos) {
    auto slash = nameOrPath.find('/');
    std::string first = nameOrPath.substr(0, slash);
    auto search = [&](const Scene& s) -> Object* {
      for (Object* r : s.roots)
        if (r->name == first && r->alive())
          if (Object* o = r->find(nameOrPath.substr(slash + 1)); o && o->activeInHierarchy())
            return o;
      return nullptr;
    };
    for (auto& s : scenes_)
      if (Object* o = search(*s)) return o;
    return search(*kept_);
  }
  Object* found = nullptr;
  forEachObject([&](Object* o) {
    if (o->name == nameOrPath && o->activeInHierarchy()) found = o;
    return !found;
  });
  return found;
}

std::vector<Object*> Engine::findAllWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  forEachObject([&](Object* o) {
    if (o->tag == tag && o->activeInHierarchy()) out.push_back(o);
    return true;
  });
  return out;
}

Object* Engine::findTemplate(const std::string& name) const {
  for (Object* r : templates_->roots)
    if (r->name == name) return r;
  return nullptr;
}

Object* Engine::createObject(const std::string& name, Object* parent) {
  Scene* s = parent ? parent->scene() : activeScene();
  if (!s) s = kept_.get();
  Object* o = s->create(name, parent);
  o->order = nextOrder_++;
  if (s->live && o->activeInHierarchy()) activateTree(o);
  return o;
}

Component* Engine::findComponent(const std::string& className) const {
  auto known = foundByName_.find(className);
  if (known != foundByName_.end() && known->second.revision == Object::treeRevision())
    return known->second.found;
  const ClassInfo* want = Registry::get().find(className);
  if (!want) return nullptr;
  Component* found = nullptr;
  forEachObject([&](Object* o) {
    if (!o->activeInHierarchy()) return true;
    for (auto& c : o->components())
      if (c->info && c->info->isA(want)) {
        found = c.get();
        return false;
      }
    return true;
  });
  if (foundByName_.size() > 256) foundByName_.clear();  // scripts name a few classes
  foundByName_[className] = {Object::treeRevision(), found};
  return found;
}

Camera* Engine::mainCamera() const {
  // Kept as cameras come and go, so this per-frame lookup does not walk the
  // scene; scenes are asked in the same order as find() asks them.
  Camera* any = nullptr;
  auto pick = [&](const Scene* s) -> Camera* {
    for (Camera* c : cameras_) {
      if (c->object->scene() != s || !c->enabled || !c->object->activeInHierarchy()) continue;
      if (c->isMain) return c;
      if (!any) any = c;
    }
    return nullptr;
  };
  for (auto& s : scenes_)
    if (Camera* c = pick(s.get())) return c;
  if (Camera* c = pick(kept_.get())) return c;
  return any;
}

Object* Engine::instantiate(const Object* src, Object* parent) {
  if (!src) return nullptr;
  Scene* s = parent ? parent->scene() : activeScene();
  if (!s) s = kept_.get();
  CopyRemap remap;
  // Copy the tree first, components without engine state.
  std::function<Object*(const Object*, Object*)> copy = [&](const Object* from, Object* to) {
    Object* o = s->create(from->name, to);
    o->tag = from->tag;
    ObjectUpkeep::active(*o) = from->activeSelf();
    Object::treeChanged();
    ObjectUpkeep::localPosition(*o) = from->localPosition();
    ObjectUpkeep::localRotation(*o) = from->localRotation();
    ObjectUpkeep::localScale(*o) = from->localScale();
    o->order = nextOrder_++;
    remap.map[from] = o;
    for (Object* ch : from->children())
      if (ch->alive()) copy(ch, o);
    return o;
  };
  Object* root = copy(src, parent);
  if (!parent) {
    // A root copy keeps the source's world placement.
    Vec3 wp = src->position();
    ObjectUpkeep::localPosition(*root) = wp;
    ObjectUpkeep::localRotation(*root) = src->rotation();
  }
  bool wasLive = s->live;
  s->live = false;  // no hooks while the copy is half made
  for (auto& [from, to] : remap.map)
    for (auto& c : from->components()) {
      if (!c->info || !c->info->clone) continue;
      auto cc = c->info->clone(*c);
      cc->object = nullptr;
      cc->info = c->info;
      if (auto* b = dynamic_cast<Behaviour*>(cc.get())) {
        b->awoken = b->started = b->enabledHookDone = false;
      }
      to->addComponent(std::move(cc));
    }
  for (auto& [from, to] : remap.map)
    for (auto& c : to->components())
      for (const ClassInfo* ci = c->info; ci; ci = ci->base())
        for (auto& f : ci->fields)
          if (f.remap) f.remap(c.get(), remap);
  // Interface bindings aim into the copy too.
  auto retarget = [&](std::vector<Binding>& list) {
    for (auto& b : list) b.target = remap.remap(b.target);
  };
  for (auto& [from, to] : remap.map)
    for (auto& c : to->components()) {
      if (auto* btn = dynamic_cast<Button*>(c.get())) retarget(btn->onClick);
      if (auto* pe = dynamic_cast<PointerEvents*>(c.get()))
        for (auto* list : {&pe->onDown, &pe->onUp, &pe->onEnter, &pe->onExit, &pe->onClick})
          retarget(*list);
    }
  s->live = wasLive;
  if (s->live && root->activeInHierarchy()) activateTree(root);
  return root;
}

Object* Engine::instantiate(const Object* src, Vec3 pos, Object* parent) {
  if (!src) return nullptr;
  Scene* s = parent ? parent->scene() : activeScene();
  bool wasLive = s ? s->live : false;
  if (s) s->live = false;
  Object* o = instantiate(src, parent);
  if (s) s->live = wasLive;
  if (!o) return nullptr;
  o->setPosition(pos);
  if (o->scene() && o->scene()->live && o->activeInHierarchy()) activateTree(o);
  return o;
}

void Engine::destroy(Object* o) {
  if (!o || o->destroyed() || ObjectUpkeep::pendingDestroy(*o)) return;
  ObjectUpkeep::pendingDestroy(*o) = true;
  destroyQueue_.push_back(o);
  if (!inFrame_) processDestroys();
}

void Engine::keepAcrossLoads(Object* o) {
  if (!o || o->destroyed()) return;
  while (o->parent()) o = o->parent();
  o->keepAcrossLoads = true;
  if (o->scene() == kept_.get()) return;
  Scene* from = o->scene();
  auto& r = from->roots;
  r.erase(std::remove(r.begin(), r.end(), o), r.end());
  // Move ownership of the subtree.
  std::set<Object*> sub;
  std::function<void(Object*)> mark = [&](Object* x) {
    sub.insert(x);
    ObjectUpkeep::setScene(*x, kept_.get());
    for (Object* c : x->children()) mark(c);
  };
  mark(o);
  for (auto& up : from->owned)
    if (up && sub.count(up.get())) kept_->owned.push_back(std::move(up));
  from->owned.erase(std::remove(from->owned.begin(), from->owned.end(), nullptr),
                    from->owned.end());
  kept_->roots.push_back(o);
  Object::treeChanged();
}

// ---- activation ----

void Engine::componentAdded(Component* c) {
  for (ComponentRoster* r : rosters_) r->offer(c);
  Object* o = c->object;
  if (!o->scene() || !o->scene()->live || !o->activeInHierarchy()) return;
  c->onActivated();
  if (c->isBehaviour()) wake(static_cast<Behaviour*>(c));
}

void Engine::addRoster(ComponentRoster& r) { rosters_.push_back(&r); }
void Engine::removeRoster(ComponentRoster& r) { std::erase(rosters_, &r); }

void Engine::dropFromRosters(const std::function<bool(const Component*)>& gone) {
  for (ComponentRoster* r : rosters_) r->dropIf(gone);
}

// The wake-up of a behaviour that may run now: created (awake) once, then
// enabled whenever it is enabled on an active object, and queued for its
// first-frame hook until it has had it.
void Engine::wake(Behaviour* b) {
  if (!b->awoken) {
    b->awoken = true;
    behaviours_.push_back(b);
    for (auto& list : hooked_) list.push_back(b);
    b->awake();
  }
  if (b->enabled && !b->enabledHookDone && b->isActiveAndEnabled()) {
    b->enabledHookDone = true;
    b->onEnable();
    if (!b->started) startQueue_.push_back(b);
  }
}

void Engine::activateTree(Object* o) {
  if (!o->alive() || !o->activeSelf()) return;
  for (size_t i = 0; i < o->components().size(); ++i) {
    Component* c = o->components()[i].get();
    if (!o->activeInHierarchy()) return;  // a hook turned it off again
    c->onActivated();
    if (auto* b = dynamic_cast<Behaviour*>(c)) wake(b);
  }
  for (size_t i = 0; i < o->children().size(); ++i) {
    Object* ch = o->children()[i];
    if (!o->activeInHierarchy()) return;
    if (ch->activeSelf()) activateTree(ch);
  }
}

void Engine::deactivateTree(Object* o, bool removing, bool wasActive) {
  if (o->destroyed()) return;
  wasActive = wasActive || o->activeSelf() || removing;
  if (wasActive) {
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      auto* b = componentAs<Behaviour>(c);
      if (b && b->enabledHookDone) {
        b->enabledHookDone = false;
        b->onDisable();
      }
      if (b) stopRoutines(b);
      c->onDeactivated();
    }
  }
  for (size_t i = 0; i < o->children().size(); ++i) {
    Object* ch = o->children()[i];
    if (removing || ch->activeSelf()) deactivateTree(ch, removing);
  }
  if (removing) removeComponents(o);
}

// An object's components go for good: destroy hooks, then the engine and the
// modules forget them. The object is dead after this.
void Engine::removeComponents(Object* o) {
  removedSome_ = true;
  for (auto& c : o->components()) {
    if (auto* b = componentAs<Behaviour>(c.get()); b && b->awoken) b->onDestroy();
    c->onRemoved();
    forget(c.get());
  }
  ObjectUpkeep::markDestroyed(*o);
}

void Engine::hierarchyActivated(Object* o) {
  if (o->scene() && o->scene()->live) activateTree(o);
}

void Engine::hierarchyDeactivated(Object* o) {
  // The object itself is inactive by now; its subtree was active until now.
  if (o->scene() && o->scene()->live) deactivateTree(o, false, true);
}

void Engine::componentEnabledChanged(Component* c) {
  Object* o = c->object;
  c->onEnabledChanged();
  if (!o->scene() || !o->scene()->live || !o->activeInHierarchy()) return;
  auto* b = dynamic_cast<Behaviour*>(c);
  if (!b) return;
  if (b->enabled) {
    wake(b);
  } else if (b->enabledHookDone) {
    b->enabledHookDone = false;
    b->onDisable();
  }
}

void Engine::forget(Component* c) {
  auto* b = componentAs<Behaviour>(c);
  if (b) {
    cancelInvoke(b, nullptr);
    stopRoutines(b);
  }
  // A gone collider, or one whose object loses a behaviour, is let go.
  auto drop = [&](Collider*& held) {
    if (held && (held == c || (b && held->object == c->object))) held = nullptr;
  };
  for (PointerFinger& f : pointerFingers_) drop(f.down);
  drop(mouseOver_);
}

// ---- the frame ----

// The behaviours listed when the dispatch began, in creation order: those woken meanwhile wait for
// the next one. The list only shrinks between frames (dead ones go at the end of a frame).
template <class F>
void Engine::dispatch(F&& fn, bool needStarted) {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (!b->object || b->object->destroyed()) continue;
    if (!b->enabled || !b->enabledHookDone) continue;
    if (needStarted && !b->started) continue;
    if (!b->object->activeInHierarchy()) continue;
    fn(b);
  }
}

// The same for a started behaviour's per-frame hook, over those not found quiet for it; one whose
// hook turns out to be the base's leaves the list at the end of the frame.
template <class F>
void Engine::dispatch(std::vector<Behaviour*>& list, F&& fn, unsigned char quietBit) {
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Behaviour* b = list[i];
    if (b->quiet & quietBit) continue;
    if (!b->object || b->object->destroyed()) continue;
    if (!b->enabled || !b->enabledHookDone || !b->started) continue;
    if (!b->object->activeInHierarchy()) continue;
    fn(b);
    if (b->quiet & quietBit) quietened_ = true;
  }
}

void Engine::runStarts() {
  while (!startQueue_.empty()) {
    std::vector<Behaviour*> q;
    q.swap(startQueue_);
    for (Behaviour* b : q) {
      if (b->started || !b->object || b->object->destroyed()) continue;
      if (!b->enabled || !b->object->activeInHierarchy()) continue;  // waits for its enable
      b->started = true;
      b->start();
    }
  }
}

void Engine::fixedStep() {
  time.inFixedStep = true;
  ++fixedSteps_;
  if (interpolateDraw) noteStepStart();
  dispatch(
      hooked_[0], [](Behaviour* b) { b->fixedUpdate(); }, Behaviour::kQuietFixed);
  physics_->step(time.fixedDelta);
  time.inFixedStep = false;
}

// ---- smooth drawing ----

// At the start of a step, before its physics-step hooks: where each moving body's object stands.
// A move by code in a physics-step hook is then motion over the step, drawn smoothly.
void Engine::noteStepStart() {
  for (Rigidbody* rb : physics_->bodies()) {
    if (!rb || !alive(rb) || rb->type == BodyType::Static) continue;
    Rigidbody::StepPoses& sp = rb->stepPoses;
    const Vec3 p = rb->object->position();
    sp.from = {p.x, p.y};
    sp.fromDeg = rb->object->rotation();
    sp.began = fixedSteps_;
  }
}

// Right after the step's poses are back on the objects, before the contact hooks.
void Engine::noteStepEnd() {
  for (Rigidbody* rb : physics_->bodies()) {
    if (!rb || !alive(rb) || rb->stepPoses.began != fixedSteps_) continue;
    Rigidbody::StepPoses& sp = rb->stepPoses;
    const Vec3 p = rb->object->position();
    sp.to = {p.x, p.y};
    sp.toDeg = rb->object->rotation();
    sp.step = fixedSteps_;
  }
}

float Engine::drawAlpha() const {
  if (!interpolateDraw) return 1;
  return std::clamp(accumulator_ / time.fixedDelta, 0.0f, 1.0f);
}

void Engine::drawAlong(const Object* follower, const Object* leader, bool x, bool y) {
  if (!follower) return;
  if (!leader || (!x && !y))
    along_.erase(follower);
  else
    along_[follower] = {leader, x, y};
}

void Engine::processDestroys() {
  while (!destroyQueue_.empty()) {
    std::vector<Object*> q;
    q.swap(destroyQueue_);
    for (Object* o : q) {
      if (o->destroyed()) continue;
      // Hooks first, while the tree is still whole.
      bool wasActive = o->activeInHierarchy();
      if (wasActive) deactivateTree(o, false);
      std::function<void(Object*)> removeAll = [&](Object* x) {
        for (Object* c : std::vector<Object*>(x->children())) removeAll(c);
        removeComponents(x);
      };
      removeAll(o);
      if (o->parent()) {
        auto& sib = ObjectUpkeep::children(*o->parent());
        sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
      } else if (o->scene()) {
        auto& r = o->scene()->roots;
        r.erase(std::remove(r.begin(), r.end(), o), r.end());
      }
    }
  }
  pruneLists();
  if (!removedSome_) return;
  removedSome_ = false;
  auto dead = [](const Component* c) { return !c->object || c->object->destroyed(); };
  std::erase_if(behaviours_, dead);
  std::erase_if(startQueue_, dead);
  dropFromRosters(dead);
}

// hooked_ loses the dead and those found quiet; called where behaviours_ loses the dead.
void Engine::pruneLists() {
  if (!removedSome_ && !quietened_) return;
  quietened_ = false;
  const unsigned char bits[3] = {Behaviour::kQuietFixed, Behaviour::kQuietUpdate,
                                 Behaviour::kQuietLate};
  for (int h = 0; h < 3; ++h)
    std::erase_if(hooked_[h], [&](Behaviour* b) {
      return (b->quiet & bits[h]) || !b->object || b->object->destroyed();
    });
}

void Engine::frame(float realDelta) {
  inFrame_ = true;
  time.unscaledDelta = realDelta;
  time.deltaTime = realDelta * time.timeScale;
  time.unscaledTime += realDelta;
  time.time += time.deltaTime;
  ++time.frame;

  // 1. input and focus
  bool focusMoved = false, focusNow = true;
  for (bool f : input.beginFrame()) {
    dispatch([f](Behaviour* b) { b->onFocus(f); }, false);
    focusMoved = true;
    focusNow = f;
  }
  if (focusMoved && focusChanged) focusChanged(focusNow);
  input.setPointerBlocked(ui_->openModal() != nullptr);
  // 2. first-frame hooks
  runStarts();
  // 3. fixed steps
  accumulator_ += std::min(time.deltaTime, time.maxStepTime);
  while (accumulator_ + 1e-5 >= time.fixedDelta) {
    accumulator_ -= time.fixedDelta;
    fixedStep();
    runStarts();
  }
  // 4. pointer hooks on colliders, interface events
  pointerHooks();
  ui_->frame(time.unscaledDelta);
  input.setPointerBlocked(ui_->openModal() != nullptr);  // a window may have opened just now
  // 5. per-frame hooks
  runStarts();
  dispatch(
      hooked_[1], [](Behaviour* b) { b->update(); }, Behaviour::kQuietUpdate);
  // 6. delayed calls, routines
  runDelayed();
  runRoutines();
  // 7. late hooks
  dispatch(
      hooked_[2], [](Behaviour* b) { b->lateUpdate(); }, Behaviour::kQuietLate);
  // By index over those listed now: neither list shrinks before the destroys below.
  for (size_t i = 0, n = animators_.size(); i < n && i < animators_.size(); ++i)
    if (animators_[i]->isActiveAndEnabled()) animators_[i]->apply(time.time);
  for (size_t i = 0, n = audioSources_.size(); i < n && i < audioSources_.size(); ++i)
    audioSources_[i]->tick(time.unscaledDelta);
  // 8. destroys, then a scene load
  processDestroys();
  inFrame_ = false;
  applySceneLoad();
}

// Collider pointer hooks. Every finger presses on its own: down on the
// topmost collider under it, drag every frame it stays down, up to that
// collider wherever it lifts, each with that finger's own position. A
// finger's over and exit concern only the collider it pressed, so a second
// finger sliding across a held word cannot let it go. The mouse hovers too:
// over on whatever lies under it, exit when it leaves, pressed or not.
void Engine::pointerHooks() {
  Camera* cam = mainCamera();
  auto topmost = [&](Vec2 world) -> Collider* {
    Collider* best = nullptr;
    int bestOrder = 0;
    for (Collider* c : physics_->overlapPoint(world)) {
      auto* sr = c->object->get<SpriteRenderer>();
      int so = sr ? sr->sortingOrder : 0;
      if (!best || so > bestOrder || (so == bestOrder && c->object->order > best->object->order)) {
        best = c;
        bestOrder = so;
      }
    }
    return best;
  };
  auto send = [&](Collider* c, void (Behaviour::*hook)(const PointerHit&), const PointerHit& hit) {
    if (!c || !c->object || c->object->destroyed()) return;
    std::vector<Behaviour*> targets;
    for (auto& comp : c->object->components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && b->isActiveAndEnabled())
        targets.push_back(b);
    for (Behaviour* b : targets)
      if (b->object && !b->object->destroyed()) (b->*hook)(hit);
  };
  // Under an open modal window only props drawn over it take the pointer; a press held on one
  // behind the window when it opened is taken away as if the finger had left and let go.
  const bool modal = ui_->openModal() != nullptr;
  auto reachable = [&](Collider* c) {
    if (!modal || !c) return true;
    auto* sr = c->object->get<SpriteRenderer>();
    return ui_->worldAboveModal(sr ? sr->sortingOrder : 0);
  };
  auto reachableUnder = [&](Vec2 world) {
    Collider* c = topmost(world);
    return reachable(c) ? c : nullptr;
  };

  // No finger down, none held: nothing to press, drag or lift.
  if (input.touches().empty() && pointerFingers_.empty()) return hover(cam, reachableUnder, send);
  for (const Touch& t : input.touches()) {
    size_t i = 0;
    while (i < pointerFingers_.size() && pointerFingers_[i].id != t.id) ++i;
    if (i == pointerFingers_.size()) {
      if (!t.began) continue;  // held since before this engine listened
      pointerFingers_.push_back({t.id});
    }
    // Without a camera a held finger keeps its last world point, so its
    // collider still hears the lift.
    PointerHit hit = pointerFingers_[i].last;
    hit.screen = t.pos;
    hit.finger = t.id;
    Collider* under = nullptr;
    if (cam) {
      hit.world = cam->screenToWorld(t.pos);
      under = reachableUnder(hit.world);
      pointerFingers_[i].last = hit;
    }
    if (Collider* c = pointerFingers_[i].down; c && !reachable(c)) {
      pointerFingers_[i].down = nullptr;
      bool over = t.id == 0 ? mouseOver_ == c : pointerFingers_[i].on;
      if (t.id == 0 && over) mouseOver_ = nullptr;
      pointerFingers_[i].on = false;
      if (over) send(c, &Behaviour::onPointerExit, hit);
      send(c, &Behaviour::onPointerUp, hit);
    }
    if (t.began) {
      pointerFingers_[i].down = under;
      pointerFingers_[i].on = false;
      send(under, &Behaviour::onPointerDown, hit);
    } else if (!t.ended) {
      send(pointerFingers_[i].down, &Behaviour::onPointerDrag, hit);
    }
    Collider* pressed = pointerFingers_[i].down;
    if (t.ended && pressed) {
      pointerFingers_[i].down = nullptr;
      send(pressed, &Behaviour::onPointerUp, hit);
    }
    if (t.id == 0) continue;  // the mouse hovers below
    bool onNow = pressed && !t.ended && under == pressed;
    if (pointerFingers_[i].on && !onNow) send(pressed, &Behaviour::onPointerExit, hit);
    pointerFingers_[i].on = onNow;
    if (onNow) send(pressed, &Behaviour::onPointerOver, hit);
  }
  std::erase_if(pointerFingers_, [&](const PointerFinger& f) {
    return std::none_of(input.touches().begin(), input.touches().end(),
                        [&](const Touch& t) { return t.id == f.id && !t.ended; });
  });

  hover(cam, reachableUnder, send);
}

// The mouse hovers: over on whatever lies under it, exit when it leaves. A still pointer over a
// spot where no collider lay stays over nothing until the world changes (a step, a body made,
// moved or taken out) or the point moves, so the world is not asked again meanwhile.
template <class Under, class Send>
void Engine::hover(Camera* cam, Under& reachableUnder, Send& send) {
  if (!cam) return;
  PointerHit hit{input.mouse(), cam->screenToWorld(input.mouse()), 0};
  physics_->sync();  // as the query would: whatever was queued reaches Box2D now
  const uint64_t revision = physics_->revision();
  Collider* under = nullptr;
  if (!(hoverEmpty_ && hoverRevision_ == revision && hoverWorld_ == hit.world)) {
    under = reachableUnder(hit.world);
    hoverEmpty_ = !under && physics_->emptyAt(hit.world);
    hoverRevision_ = revision;
    hoverWorld_ = hit.world;
  }
  if (under != mouseOver_) {
    if (mouseOver_) send(mouseOver_, &Behaviour::onPointerExit, hit);
    mouseOver_ = under;
  }
  if (under) send(under, &Behaviour::onPointerOver, hit);
}

}  // namespace kf
