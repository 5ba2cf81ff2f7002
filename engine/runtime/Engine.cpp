#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/SceneBuilder.h"

namespace kf {

namespace {
Engine* gEngine = nullptr;
}

Object* Scene::create(const std::string& n, Object* parent) {
  owned.push_back(std::make_unique<Object>());
  Object* o = owned.back().get();
  o->name = n;
  o->scene_ = this;
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  } else {
    roots.push_back(o);
  }
  return o;
}

Engine::Engine(Platform* platform) : platform_(platform ? platform : &defaultPlatform_) {
  gEngine = this;
  physics_ = std::make_unique<PhysicsWorld>(*this);
  ui_ = std::make_unique<UiSystem>(*this);
  templates_ = std::make_unique<Scene>();
  templates_->name = "templates";
  kept_ = std::make_unique<Scene>();
  kept_->name = "kept";
  kept_->live = true;
  device.setClockSource([this] { return double(time.unscaledTime); });
}

Engine::~Engine() {
  unloadScenes(false);
  // Kept objects go too.
  for (Object* r : std::vector<Object*>(kept_->roots)) deactivateTree(r, true);
  behaviours_.clear();
  physics_->clear();
  if (gEngine == this) gEngine = nullptr;
}

Engine& Engine::get() {
  assert(gEngine && "no engine");
  return *gEngine;
}
bool Engine::exists() { return gEngine != nullptr; }

// ---- content ----

void Engine::loadBuildList(const std::string& contentDir) {
  build = {};
  build.contentDir = contentDir;
  audio.setContentDir(contentDir);
  std::string file = contentDir + "/build.json";
  std::ifstream in(file);
  if (!in) throw ContentError(file + ": cannot read the build list");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    throw ContentError(file + ": not valid JSON: " + e.what());
  }
  auto strings = [&](const char* key) {
    std::vector<std::string> out;
    if (!j.contains(key)) return out;
    if (!j[key].is_array()) throw ContentError(file + ": " + key + ": expected a list");
    for (auto& e : j[key]) {
      if (!e.is_string()) throw ContentError(file + ": " + key + ": expected file paths");
      out.push_back(e.get<std::string>());
    }
    return out;
  };
  build.scenes = strings("scenes");
  build.templates = strings("templates");
  if (j.contains("named")) {
    if (!j["named"].is_object()) throw ContentError(file + ": named: expected an object");
    for (auto it = j["named"].begin(); it != j["named"].end(); ++it) {
      if (!it.value().is_string())
        throw ContentError(file + ": named." + it.key() + ": expected a path");
      build.named[it.key()] = it.value().get<std::string>();
    }
  }
  // Templates are built once and never run; copies of them do.
  templates_ = std::make_unique<Scene>();
  templates_->name = "templates";
  SceneBuilder b(*templates_, build.contentDir);
  for (auto& t : build.templates) b.addFile(t);
  b.finish();
  discard(*templates_);
  for (auto& e : b.errors()) log::error(e);
}

std::vector<std::string> Engine::checkContent() {
  std::vector<std::string> errors;
  auto check = [&](const std::string& file) {
    Scene s;
    SceneBuilder b(s, build.contentDir);
    b.addFile(file);
    b.finish();
    discard(s);
    for (auto& e : b.errors()) errors.push_back(e);
    // Pictures and sounds named by the scene must exist.
    auto need = [&](const Object* o, const std::string& what, const std::string& path) {
      if (path.empty()) return;
      std::ifstream f(build.contentDir + "/" + path);
      if (!f) errors.push_back(file + ": " + o->path() + ": " + what + ": no file " + path);
    };
    for (auto& o : s.owned)
      for (auto& c : o->components()) {
        if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get()))
          need(o.get(), "SpriteRenderer.sprite", sr->sprite.path);
        if (auto* im = dynamic_cast<UiImage*>(c.get()))
          need(o.get(), "UiImage.sprite", im->sprite.path);
        if (auto* an = dynamic_cast<Animator*>(c.get()))
          for (auto& st : an->states)
            for (auto& fr : st.frames) need(o.get(), "Animator.states", fr.path);
        if (auto* au = dynamic_cast<AudioSource*>(c.get()))
          need(o.get(), "AudioSource.clip", au->clip);
      }
  };
  for (size_t i = 0; i < build.scenes.size(); ++i)
    if (!build.scenes[i].empty()) check(build.scenes[i]);
  for (auto& [n, f] : build.named) check(f);
  for (auto& t : build.templates) check(t);
  return errors;
}

bool Engine::loadInto(Scene& s, const std::string& file, std::vector<std::string>* errors) {
  SceneBuilder b(s, build.contentDir);
  b.addFile(file);
  b.finish();
  if (errors) *errors = b.errors();
  if (!b.errors().empty()) discard(s);
  return b.errors().empty();
}

// A scene that was built but never ran (a refused load, a content check)
// leaves nothing behind in the engine's lists.
void Engine::discard(Scene& s) {
  auto inScene = [&](Component* c) { return c->object && c->object->scene() == &s; };
  std::erase_if(animators_, inScene);
  std::erase_if(audioSources_, inScene);
  std::erase_if(cameras_, inScene);
}

// ---- scenes ----

void Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= int(build.scenes.size()) ||
      build.scenes[buildIndex].empty()) {
    log::error("scene " + std::to_string(buildIndex) +
               " does not exist; staying in the current scene");
    return;
  }
  pending_ = {true, false, buildIndex, {}};
}

void Engine::loadScene(const std::string& name) {
  if (!build.named.count(name)) {
    log::error("scene \"" + name + "\" does not exist; staying in the current scene");
    return;
  }
  pending_ = {true, false, -1, name};
}

void Engine::loadSceneAdditive(const std::string& name) {
  if (!build.named.count(name)) {
    log::error("scene \"" + name + "\" does not exist; nothing was added");
    return;
  }
  auto s = std::make_unique<Scene>();
  s->name = name;
  std::vector<std::string> errors;
  if (!loadInto(*s, build.named[name], &errors)) {
    for (auto& e : errors) log::error(e);
    return;
  }
  Scene* raw = s.get();
  scenes_.push_back(std::move(s));
  raw->live = true;
  for (Object* r : std::vector<Object*>(raw->roots))
    if (r->activeSelf()) activateTree(r);
}

bool Engine::loadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= int(build.scenes.size()) ||
      build.scenes[buildIndex].empty()) {
    log::error("scene " + std::to_string(buildIndex) + " does not exist");
    return false;
  }
  pending_ = {true, false, buildIndex, {}};
  applySceneLoad();
  return sceneIndex() == buildIndex;
}

bool Engine::loadSceneNow(const std::string& nameOrFile) {
  if (build.named.count(nameOrFile)) {
    pending_ = {true, false, -1, nameOrFile};
    applySceneLoad();
    return activeScene() && activeScene()->name == nameOrFile;
  }
  // A build index given as text ("--scene 1").
  bool digits = !nameOrFile.empty() && std::all_of(nameOrFile.begin(), nameOrFile.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
  if (digits) return loadSceneNow(std::stoi(nameOrFile));
  log::error("scene \"" + nameOrFile + "\" does not exist");
  return false;
}

bool Engine::loadSceneFromJson(const std::string& json, const std::string& label) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(json);
  } catch (const std::exception& e) {
    log::error(label + ": not valid JSON: " + e.what());
    return false;
  }
  auto s = std::make_unique<Scene>();
  s->name = label;
  SceneBuilder b(*s, build.contentDir);
  b.addJson(doc, label);
  b.finish();
  if (!b.errors().empty()) {
    for (auto& e : b.errors()) log::error(e);
    discard(*s);
    return false;
  }
  unloadScenes(true);
  Scene* raw = s.get();
  scenes_.insert(scenes_.begin(), std::move(s));
  raw->live = true;
  for (Object* r : std::vector<Object*>(raw->roots))
    if (r->activeSelf()) activateTree(r);
  return true;
}

int Engine::sceneIndex() const { return scenes_.empty() ? -1 : scenes_.front()->buildIndex; }

void Engine::applySceneLoad() {
  if (!pending_.active) return;
  PendingLoad p = pending_;
  pending_ = {};
  std::string file = p.index >= 0 ? build.scenes[p.index] : build.named[p.name];
  auto s = std::make_unique<Scene>();
  s->name = p.index >= 0 ? file : p.name;
  s->buildIndex = p.index;
  std::vector<std::string> errors;
  if (!loadInto(*s, file, &errors)) {
    for (auto& e : errors) log::error(e);
    log::error("scene " + (p.index >= 0 ? std::to_string(p.index) : p.name) +
               " could not be loaded; staying in the current scene");
    return;
  }
  unloadScenes(true);
  Scene* raw = s.get();
  scenes_.insert(scenes_.begin(), std::move(s));
  raw->live = true;
  for (Object* r : std::vector<Object*>(raw->roots))
    if (r->activeSelf()) activateTree(r);
}

void Engine::unloadScenes(bool keepKept) {
  for (auto& s : scenes_) {
    // Objects marked to be kept move to the kept scene with their subtree.
    if (keepKept)
      for (Object* r : std::vector<Object*>(s->roots))
        if (r->keepAcrossLoads && r->alive()) keepAcrossLoads(r);
    for (Object* r : std::vector<Object*>(s->roots)) deactivateTree(r, true);
    s->live = false;
  }
  // Only what lives in the scenes going away: a scene being loaded has its
  // components registered already.
  std::set<const Scene*> doomed;
  for (auto& sc : scenes_) doomed.insert(sc.get());
  auto inDoomed = [&](Component* c) {
    return !c || !c->object || doomed.count(c->object->scene()) > 0;
  };
  std::erase_if(behaviours_, [&](Behaviour* b) { return inDoomed(b); });
  std::erase_if(startQueue_, [&](Behaviour* b) { return inDoomed(b); });
  std::erase_if(animators_, [&](Animator* a) { return inDoomed(a); });
  std::erase_if(audioSources_, [&](AudioSource* a) { return inDoomed(a); });
  std::erase_if(cameras_, [&](Camera* c) { return inDoomed(c); });
  std::erase_if(delayed_, [&](const Delayed& d) { return inDoomed(d.b); });
  std::erase_if(routines_, [&](const RoutineSlot& r) { return inDoomed(r.b); });
  destroyQueue_.clear();
  pointerDown_ = pointerOver_ = nullptr;
  ui_->clear();
  scenes_.clear();
}

// ---- objects ----

std::vector<Object*> Engine::allObjects() const {
  std::vector<Object*> out;
  std::vector<Object*> stack;
  auto walk = [&](const Scene& s) {
    for (auto it = s.roots.rbegin(); it != s.roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      if (o->destroyed()) continue;
      out.push_back(o);
      auto& ch = o->children();
      for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
  };
  for (auto& s : scenes_) walk(*s);
  walk(*kept_);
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
  for (Object* o : allObjects())
    if (o->name == nameOrPath && o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<Object*> Engine::findAllWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  for (Object* o : allObjects())
    if (o->tag == tag && o->activeInHierarchy()) out.push_back(o);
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
  const ClassInfo* want = Registry::get().find(className);
  if (!want) return nullptr;
  for (Object* o : allObjects()) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components())
      if (c->info && c->info->isA(want)) return c.get();
  }
  return nullptr;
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
    o->active_ = from->active_;
    o->localPos_ = from->localPos_;
    o->localRot_ = from->localRot_;
    o->localScale_ = from->localScale_;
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
    root->localPos_ = wp;
    root->localRot_ = src->rotation();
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
  if (!o || o->destroyed() || o->pendingDestroy_) return;
  o->pendingDestroy_ = true;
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
    x->scene_ = kept_.get();
    for (Object* c : x->children()) mark(c);
  };
  mark(o);
  for (auto& up : from->owned)
    if (up && sub.count(up.get())) kept_->owned.push_back(std::move(up));
  from->owned.erase(std::remove(from->owned.begin(), from->owned.end(), nullptr),
                    from->owned.end());
  kept_->roots.push_back(o);
}

// ---- activation ----

void Engine::componentAdded(Component* c) {
  if (auto* a = dynamic_cast<Animator*>(c)) animators_.push_back(a);
  if (auto* a = dynamic_cast<AudioSource*>(c)) audioSources_.push_back(a);
  if (auto* cam = dynamic_cast<Camera*>(c)) cameras_.push_back(cam);
  Object* o = c->object;
  if (!o->scene() || !o->scene()->live || !o->activeInHierarchy()) return;
  c->onActivated();
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    behaviours_.push_back(b);
    b->awoken = true;
    b->awake();
    if (b->enabled && b->isActiveAndEnabled() && !b->enabledHookDone) {
      b->enabledHookDone = true;
      b->onEnable();
    }
    if (b->enabled && !b->started) startQueue_.push_back(b);
  }
}

void Engine::activateTree(Object* o) {
  if (!o->alive() || !o->activeSelf()) return;
  for (size_t i = 0; i < o->components().size(); ++i) {
    Component* c = o->components()[i].get();
    if (!o->activeInHierarchy()) return;  // a hook turned it off again
    c->onActivated();
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) continue;
    if (!b->awoken) {
      b->awoken = true;
      behaviours_.push_back(b);
      b->awake();
    }
    if (b->enabled && !b->enabledHookDone && o->activeInHierarchy()) {
      b->enabledHookDone = true;
      b->onEnable();
      if (!b->started) startQueue_.push_back(b);
    }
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
      auto* b = dynamic_cast<Behaviour*>(c);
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
  if (removing) {
    for (auto& c : o->components()) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken) b->onDestroy();
      c->onRemoved();
      forget(c.get());
    }
    o->markDestroyed();
  }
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
    if (!b->awoken) {
      b->awoken = true;
      behaviours_.push_back(b);
      b->awake();
    }
    if (!b->enabledHookDone && b->enabled) {
      b->enabledHookDone = true;
      b->onEnable();
      if (!b->started) startQueue_.push_back(b);
    }
  } else if (b->enabledHookDone) {
    b->enabledHookDone = false;
    b->onDisable();
  }
}

void Engine::forget(Component* c) {
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    cancelInvoke(b, nullptr);
    stopRoutines(b);
    if (pointerDown_ && pointerDown_->object == c->object) pointerDown_ = nullptr;
    if (pointerOver_ && pointerOver_->object == c->object) pointerOver_ = nullptr;
  }
  if (auto* col = dynamic_cast<Collider*>(c)) {
    if (pointerDown_ == col) pointerDown_ = nullptr;
    if (pointerOver_ == col) pointerOver_ = nullptr;
  }
}

// ---- the frame ----

std::vector<Behaviour*> Engine::liveBehaviours() const { return behaviours_; }

void Engine::dispatch(const std::function<void(Behaviour*)>& fn, bool needStarted) {
  std::vector<Behaviour*> snap = behaviours_;
  for (Behaviour* b : snap) {
    if (!b->object || b->object->destroyed()) continue;
    if (!b->enabled || !b->enabledHookDone) continue;
    if (needStarted && !b->started) continue;
    if (!b->object->activeInHierarchy()) continue;
    fn(b);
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
  dispatch([](Behaviour* b) { b->fixedUpdate(); });
  physics_->step(time.fixedDelta);
  time.inFixedStep = false;
}

void Engine::runDelayed() {
  if (time.timeScale == 0 || delayed_.empty()) return;
  std::vector<Delayed> due;
  std::vector<Delayed> rest;
  for (auto& d : delayed_) (d.due <= time.time + 1e-6f ? due : rest).push_back(d);
  if (due.empty()) return;
  delayed_.swap(rest);
  std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& d : due) {
    // Cancelled while an earlier call of this batch ran?
    if (!d.b->object || d.b->object->destroyed()) continue;
    if (d.seq < 0) continue;
    bool cancelled = false;
    for (auto& c : cancelledSeqs_)
      if (c == d.seq) cancelled = true;
    if (cancelled) continue;
    if (!d.b->call(d.op)) log::error("no operation " + d.b->info->name + "." + d.op + " to call");
  }
  cancelledSeqs_.clear();
}

void Engine::runRoutines() {
  if (time.timeScale == 0 || routines_.empty()) return;
  std::vector<RoutineSlot> snap = routines_;
  for (auto& r : snap) {
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [&](const RoutineSlot& s) { return s.id == r.id; });
    if (it == routines_.end()) continue;  // stopped by an earlier routine
    bool more = r.fn();
    if (!more) {
      it = std::find_if(routines_.begin(), routines_.end(),
                        [&](const RoutineSlot& s) { return s.id == r.id; });
      if (it != routines_.end()) routines_.erase(it);
    }
  }
}

void Engine::invoke(Behaviour* b, const std::string& op, float delay) {
  delayed_.push_back({b, op, time.time + std::max(0.0f, delay), seq_++});
}

void Engine::cancelInvoke(Behaviour* b, const std::string* op) {
  for (auto& d : delayed_)
    if (d.b == b && (!op || d.op == *op)) cancelledSeqs_.push_back(d.seq);
  std::erase_if(delayed_, [&](const Delayed& d) { return d.b == b && (!op || d.op == *op); });
}

bool Engine::isInvoking(const Behaviour* b, const std::string& op) const {
  for (auto& d : delayed_)
    if (d.b == b && d.op == op) return true;
  return false;
}

int Engine::startRoutine(Behaviour* b, Behaviour::Routine r) {
  int id = nextRoutine_++;
  // The first step runs at once, in the frame of the call.
  if (!r()) return id;
  routines_.push_back({b, id, std::move(r)});
  return id;
}

void Engine::stopRoutines(Behaviour* b) {
  std::erase_if(routines_, [&](const RoutineSlot& r) { return r.b == b; });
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
        for (auto& c : x->components()) {
          if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken) b->onDestroy();
          c->onRemoved();
          forget(c.get());
        }
        x->markDestroyed();
      };
      removeAll(o);
      if (o->parent()) {
        auto& sib = o->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
      } else if (o->scene()) {
        auto& r = o->scene()->roots;
        r.erase(std::remove(r.begin(), r.end(), o), r.end());
      }
    }
  }
  auto dead = [](Component* c) { return !c->object || c->object->destroyed(); };
  std::erase_if(behaviours_, dead);
  std::erase_if(startQueue_, dead);
  std::erase_if(animators_, dead);
  std::erase_if(audioSources_, dead);
  std::erase_if(cameras_, dead);
}

void Engine::frame(float realDelta) {
  inFrame_ = true;
  time.unscaledDelta = realDelta;
  time.deltaTime = realDelta * time.timeScale;
  time.unscaledTime += realDelta;
  time.time += time.deltaTime;
  ++time.frame;

  // 1. input and focus
  for (bool f : input.beginFrame()) dispatch([f](Behaviour* b) { b->onFocus(f); }, false);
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
  ui_->frame();
  // 5. per-frame hooks
  runStarts();
  dispatch([](Behaviour* b) { b->update(); });
  // 6. delayed calls, routines
  runDelayed();
  runRoutines();
  // 7. late hooks
  dispatch([](Behaviour* b) { b->lateUpdate(); });
  for (Animator* a : std::vector<Animator*>(animators_))
    if (a->isActiveAndEnabled()) a->apply(time.time);
  for (AudioSource* s : std::vector<AudioSource*>(audioSources_)) s->tick(time.unscaledDelta);
  // 8. destroys, then a scene load
  processDestroys();
  inFrame_ = false;
  applySceneLoad();
}

// Collider pointer hooks follow the primary pointer.
void Engine::pointerHooks() {
  Camera* cam = mainCamera();
  if (!cam) return;
  Vec2 screen = input.pointer();
  Vec2 world = cam->screenToWorld(screen);
  PointerHit hit{screen, world};
  auto topmost = [&]() -> Collider* {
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
  auto send = [&](Collider* c, void (Behaviour::*hook)(const PointerHit&)) {
    if (!c || !c->object || c->object->destroyed()) return;
    std::vector<Behaviour*> targets;
    for (auto& comp : c->object->components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && b->isActiveAndEnabled())
        targets.push_back(b);
    for (Behaviour* b : targets)
      if (b->object && !b->object->destroyed()) (b->*hook)(hit);
  };
  Collider* under = topmost();
  if (input.pointerPressed()) {
    pointerDown_ = under;
    send(under, &Behaviour::onPointerDown);
  } else if (input.pointerHeld() && pointerDown_) {
    send(pointerDown_, &Behaviour::onPointerDrag);
  }
  if (input.pointerReleased() && pointerDown_) {
    Collider* c = pointerDown_;
    pointerDown_ = nullptr;
    send(c, &Behaviour::onPointerUp);
  }
  if (under != pointerOver_) {
    if (pointerOver_) send(pointerOver_, &Behaviour::onPointerExit);
    pointerOver_ = under;
  }
  if (under) send(under, &Behaviour::onPointerOver);
}

// ---- Behaviour conveniences ----

void Behaviour::invoke(const std::string& op, float delaySeconds) {
  Engine::get().invoke(this, op, delaySeconds);
}
void Behaviour::cancelInvoke() { Engine::get().cancelInvoke(this, nullptr); }
void Behaviour::cancelInvoke(const std::string& op) { Engine::get().cancelInvoke(this, &op); }
bool Behaviour::isInvoking(const std::string& op) const {
  return Engine::get().isInvoking(this, op);
}
bool Behaviour::call(const std::string& op, const Arg& arg) {
  if (!info) return false;
  const OpInfo* o = info->op(op, argKind(arg));
  if (!o) return false;
  o->call(this, arg);
  return true;
}
int Behaviour::startRoutine(Routine r) { return Engine::get().startRoutine(this, std::move(r)); }
void Behaviour::stopRoutines() { Engine::get().stopRoutines(this); }

}  // namespace kf
