// The engine's scenes: the build list, the content check, loading a scene
// (at once or at the end of the frame, alone or on top of the others),
// closing a scene on top and unloading them.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBudget.h"
#include "engine/render/Render.h"
#include "engine/render/SvgSize.h"
#include "engine/render/TextBudget.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/ui/Ui.h"

namespace kf {

namespace {

// The size of `o`'s rectangle with its canvas at its reference size, as
// RectTransform::resolvedSize gives it on a screen of the reference's shape:
// the same whatever screen the game has (none, for the content check).
Vec2 referenceSize(const Object* o) {
  const RectTransform* r = o->rect();
  if (!r) return {};
  const Object* p = o->parent();
  if (auto* cv = o->get<Canvas>(); cv && !p) return cv->reference;
  const Vec2 ps = p ? referenceSize(p) : Vec2{};
  if (auto* f = o->get<AspectFitter>(); f && f->enabled && f->aspect > 0 && ps.y > 0) {
    const bool byWidth = (ps.x / ps.y > f->aspect) == f->cover;
    return byWidth ? Vec2{ps.x, ps.x / f->aspect} : Vec2{ps.y * f->aspect, ps.y};
  }
  return {ps.x * (r->anchorMax.x - r->anchorMin.x) + r->size.x,
          ps.y * (r->anchorMax.y - r->anchorMin.y) + r->size.y};
}

// What a scene may cost as it starts: its physics (physics/PhysicsBudget.h),
// the pictures it names within kMaxScenePictureNumbers in all, each text
// within one raster (render/TextBudget.h), and the sounds
// its AudioSources name within kMaxSceneVoiceSeconds in all (each counted once). A recipe that
// cannot be read is the content check's to report, not this.
std::vector<std::string> startProblems(const Scene& s, const std::string& file,
                                       const std::string& contentDir,
                                       const std::vector<SceneBuilder::PictureRef>& pictures) {
  std::vector<std::string> problems = physicsStartProblems(s, file);
  // The pictures it names, each once; one that cannot be read is the content
  // check's (and the renderer's) to report.
  std::set<std::string> seenPictures;
  size_t numbers = 0;
  auto picture = [&](const std::string& where, const std::string& objectPath,
                     const std::string& field, const std::string& path) {
    if (!seenPictures.insert(path).second) return true;
    std::string bytes, why;
    if (!readFolderFile(contentDir, path, kMaxPictureBytes, bytes, why)) return true;
    // One past its own limits is never rasterised.
    if (!pictureWorkProblem(bytes).empty()) return true;
    numbers += pictureNumbers(bytes);
    if (numbers <= kMaxScenePictureNumbers) return true;
    problems.push_back(where + ": " + objectPath + ": " + field + ": the pictures of the scene " +
                       "hold more than " + std::to_string(kMaxScenePictureNumbers) +
                       " numbers in all (" + path + " passes it)");
    return false;
  };
  bool picturesOk = true;
  for (auto& p : pictures)
    if (!(picturesOk = picture(p.file, p.objectPath, p.field, p.path))) break;
  for (const auto& o : s.owned) {
    if (!picturesOk) break;
    for (const auto& c : o->components())
      if (auto* an = dynamic_cast<const Animator*>(c.get()); an && picturesOk)
        for (auto& st : an->states)
          for (auto& fr : st.frames)
            if (picturesOk && !fr.path.empty())
              picturesOk = picture(file, o->path(), "Animator.states", fr.path);
  }
  // Each text within what one raster may hold (render/TextBudget.h).
  size_t texts = 0;
  for (const auto& o : s.owned)
    for (const auto& c : o->components()) {
      std::string problem;
      const char* field = nullptr;
      if (auto* tm = dynamic_cast<const TextMesh*>(c.get())) {
        problem = textBudgetProblem(tm->text, tm->fontSize, 0);
        field = "TextMesh.text";
      } else if (auto* t = dynamic_cast<const UiText*>(c.get()); t && o->rect()) {
        // (One with no rectangle is never drawn.) Wrapped, its lines follow
        // the box's width against the font size, which the object's scale
        // changes.
        double wrap = 0;
        if (t->wrap) {
          const Vec3 k = o->lossyScale();
          const double stretch = k.y != 0 ? std::fabs(double(k.x) / k.y) : 1;
          wrap = double(referenceSize(o.get()).x) * (std::isfinite(stretch) ? stretch : 1);
          if (!(wrap > 0)) wrap = 0;
        }
        problem = textBudgetProblem(t->text, t->fontSize, wrap);
        field = "UiText.text";
      }
      if (problem.empty()) continue;
      if (++texts > kMaxSceneErrors) break;
      problems.push_back(file + ": " + o->path() + ": " + field + ": " + problem);
    }
  if (texts > kMaxSceneErrors)
    problems.push_back(file + ": (file): more than " + std::to_string(kMaxSceneErrors) +
                       " texts past their budget; the rest are not shown");
  std::set<std::string> seen;
  double voiceSeconds = 0;
  for (const auto& o : s.owned)
    for (const auto& c : o->components()) {
      auto* au = dynamic_cast<const AudioSource*>(c.get());
      if (!au || au->clip.empty() || !seen.insert(au->clip).second) continue;
      try {
        voiceSeconds += recipeVoiceSeconds(contentDir, au->clip);
      } catch (const SynthError&) {
        continue;
      }
      if (voiceSeconds > kMaxSceneVoiceSeconds) {
        problems.push_back(file + ": " + o->path() +
                           ": AudioSource.clip: the sounds of the scene " + "render more than " +
                           std::to_string(long(kMaxSceneVoiceSeconds)) +
                           " seconds of voice in all (" + au->clip + " passes it)");
        return problems;
      }
    }
  return problems;
}

}  // namespace

// ---- content ----

void Engine::loadBuildList(const std::string& contentDir) {
  build = {};
  build.contentDir = contentDir;
  audio.setContentDir(contentDir);
  std::string file = contentDir + "/build.json";
  std::string text, why;
  if (!readFolderFile(contentDir, "build.json", kMaxSceneFileBytes, text, why))
    throw ContentError(file + ": cannot read the build list: " + why);
  if (jsonDepth(text, kMaxJsonDepth) > kMaxJsonDepth)
    throw ContentError(file + ": nested deeper than " + std::to_string(kMaxJsonDepth));
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    throw ContentError(file + ": not valid JSON: " + e.what());
  }
  if (!j.is_object()) throw ContentError(file + ": expected {\"scenes\": [...], ...}");
  // Every scene named stays inside the content folder.
  auto path = [&](const std::string& key, const nlohmann::json& e, bool mayBeEmpty) {
    if (!e.is_string()) throw ContentError(file + ": " + key + ": expected file paths");
    std::string p = e.get<std::string>();
    if (p.empty() && mayBeEmpty) return p;
    if (std::string bad = relativePathProblem(p); !bad.empty())
      throw ContentError(file + ": " + key + ": \"" + p + "\" is " + bad +
                         " (scenes are named inside the content folder)");
    return p;
  };
  auto strings = [&](const char* key) {
    std::vector<std::string> out;
    if (!j.contains(key)) return out;
    if (!j[key].is_array()) throw ContentError(file + ": " + key + ": expected a list");
    for (auto& e : j[key]) out.push_back(path(key, e, std::string(key) == "scenes"));
    return out;
  };
  build.scenes = strings("scenes");
  build.templates = strings("templates");
  if (j.contains("named")) {
    if (!j["named"].is_object()) throw ContentError(file + ": named: expected an object");
    for (auto it = j["named"].begin(); it != j["named"].end(); ++it) {
      if (!it.value().is_string())
        throw ContentError(file + ": named." + it.key() + ": expected a path");
      build.named[it.key()] = path("named." + it.key(), it.value(), false);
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
  // Each picture and sound is read once; every use of a bad one is named.
  std::map<std::string, std::string> pictures, sounds;  // path -> problem
  size_t folderNumbers = 0;                             // of the pictures read
  auto pictureProblem = [&](const std::string& path) -> const std::string& {
    auto it = pictures.find(path);
    if (it != pictures.end()) return it->second;
    std::string bytes, why;
    if (!readFolderFile(build.contentDir, path, kMaxPictureBytes, bytes, why)) {
      why = "cannot read " + path + ": " + why;
    } else if (std::string p = pictureSizeProblem(bytes); !p.empty()) {
      why = "picture " + path + ": " + p;
    } else if ((folderNumbers += pictureNumbers(bytes)) > kMaxContentPictureNumbers) {
      // Past it nothing more is rasterised: each picture after is this error.
      why = "picture " + path + ": the pictures of the content folder hold more than " +
            std::to_string(kMaxContentPictureNumbers) + " numbers in all";
    } else if (pictureCheck) {
      if (p = pictureCheck(bytes); !p.empty()) why = "picture " + path + ": " + p;
    }
    return pictures[path] = why;
  };
  auto soundProblem = [&](const std::string& path) -> const std::string& {
    auto it = sounds.find(path);
    if (it != sounds.end()) return it->second;
    std::string why;
    try {
      // Every error a recipe can give comes before its rendering: the check
      // renders nothing, so that it costs little whatever the recipes hold.
      recipeVoiceSeconds(build.contentDir, path);
    } catch (const std::exception& e) {
      why = std::string("sound ") + e.what();
    }
    return sounds[path] = why;
  };
  auto check = [&](const std::string& file, int buildIndex) {
    Scene s;
    SceneBuilder b(s, build.contentDir);
    b.addFile(file);
    b.finish();
    for (auto& e : b.errors()) errors.push_back(e);
    if (b.errors().empty())
      for (auto& e : startProblems(s, file, build.contentDir, b.pictures())) errors.push_back(e);
    if (sceneCheck && b.errors().empty()) sceneCheck(file, buildIndex, s, errors);
    discard(s);
    auto report = [&](const std::string& where, const std::string& objectPath,
                      const std::string& field, const std::string& problem) {
      if (!problem.empty())
        errors.push_back(where + ": " + objectPath + ": " + field + ": " + problem);
    };
    for (auto& p : b.pictures()) report(p.file, p.objectPath, p.field, pictureProblem(p.path));
    for (auto& o : s.owned)
      for (auto& c : o->components()) {
        if (auto* an = dynamic_cast<Animator*>(c.get()))
          for (auto& st : an->states)
            for (auto& fr : st.frames)
              if (!fr.path.empty())
                report(file, o->path(), "Animator.states", pictureProblem(fr.path));
        if (auto* au = dynamic_cast<AudioSource*>(c.get()); au && !au->clip.empty())
          report(file, o->path(), "AudioSource.clip", soundProblem(au->clip));
      }
  };
  for (size_t i = 0; i < build.scenes.size(); ++i)
    if (!build.scenes[i].empty()) check(build.scenes[i], int(i));
  for (auto& [n, f] : build.named) check(f, -1);
  for (auto& t : build.templates) check(t, -1);
  return errors;
}

bool Engine::loadInto(Scene& s, const std::string& file, std::vector<std::string>* errors) {
  SceneBuilder b(s, build.contentDir);
  b.addFile(file);
  b.finish();
  std::vector<std::string> found = b.errors();
  if (found.empty()) found = startProblems(s, file, build.contentDir, b.pictures());
  if (!found.empty()) discard(s);
  const bool ok = found.empty();
  if (errors) *errors = std::move(found);
  return ok;
}

// A scene that was built but never ran (a refused load, a content check)
// leaves nothing behind in the engine's lists.
void Engine::discard(Scene& s) {
  auto inScene = [&](const Component* c) { return c->object && c->object->scene() == &s; };
  dropFromRosters(inScene);
}

// ---- scenes ----

void Engine::loadScene(int buildIndex) {
  asked_ = buildIndex;
  ++sceneRequests_;
  if (buildIndex < 0 || buildIndex >= int(build.scenes.size()) ||
      build.scenes[buildIndex].empty()) {
    log::error("scene " + std::to_string(buildIndex) +
               " does not exist; staying in the current scene");
    return;
  }
  pending_ = {true, buildIndex, {}};
  pendingAdds_.clear();  // they were asked for on top of the scene going away
}

void Engine::loadScene(const std::string& name) {
  ++sceneRequests_;
  if (!build.named.count(name)) {
    log::error("scene \"" + name + "\" does not exist; staying in the current scene");
    return;
  }
  pending_ = {true, -1, name};
  pendingAdds_.clear();
}

void Engine::loadSceneAdditive(const std::string& name) {
  if (!build.named.count(name)) {
    log::error("scene \"" + name + "\" does not exist; nothing was added");
    return;
  }
  pendingAdds_.push_back(name);
}

bool Engine::closeScene(const std::string& name) {
  // One still waiting to be added goes first: it would be the topmost.
  for (size_t i = pendingAdds_.size(); i-- > 0;)
    if (pendingAdds_[i] == name) {
      pendingAdds_.erase(pendingAdds_.begin() + long(i));
      return true;
    }
  // The active scene (index 0) is never closed: a replacing load takes it away.
  for (size_t i = scenes_.size(); i-- > 1;) {
    Scene* s = scenes_[i].get();
    if (s->name != name || std::count(pendingCloses_.begin(), pendingCloses_.end(), s)) continue;
    pendingCloses_.push_back(s);
    return true;
  }
  log::error("scene \"" + name + "\" is not open on top; nothing was closed");
  return false;
}

bool Engine::sceneOpen(const std::string& name) const {
  if (std::count(pendingAdds_.begin(), pendingAdds_.end(), name)) return true;
  for (size_t i = 1; i < scenes_.size(); ++i)
    if (scenes_[i]->name == name &&
        !std::count(pendingCloses_.begin(), pendingCloses_.end(), scenes_[i].get()))
      return true;
  return false;
}

void Engine::addScene(const std::string& name) {
  auto s = std::make_unique<Scene>();
  s->name = name;
  std::vector<std::string> errors;
  if (!loadInto(*s, build.named[name], &errors)) {
    for (auto& e : errors) log::error(e);
    log::error("scene " + name + " could not be loaded; nothing was added");
    return;
  }
  goLive(std::move(s), true);
}

// The scenes asked to close lose their roots as destroyed objects do; the
// Scene itself waits in closed_, so that a pointer into it still finds a dead
// object, until the next replacing load frees it with the rest.
void Engine::closeScenes() {
  std::vector<Scene*> list;
  list.swap(pendingCloses_);
  for (Scene* s : list) {
    if (scenes_.size() < 2) break;
    auto it = std::find_if(scenes_.begin() + 1, scenes_.end(),
                           [&](const std::unique_ptr<Scene>& x) { return x.get() == s; });
    if (it == scenes_.end()) continue;
    for (Object* r : std::vector<Object*>(s->roots)) destroy(r);
    processDestroys();
    s->live = false;
    closed_.push_back(std::move(*it));
    scenes_.erase(it);
    Object::treeChanged();
  }
}

bool Engine::loadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= int(build.scenes.size()) ||
      build.scenes[buildIndex].empty()) {
    log::error("scene " + std::to_string(buildIndex) + " does not exist");
    return false;
  }
  pending_ = {true, buildIndex, {}};
  pendingAdds_.clear();
  applySceneLoad();
  return sceneIndex() == buildIndex;
}

bool Engine::loadSceneNow(const std::string& nameOrFile) {
  if (build.named.count(nameOrFile)) {
    pending_ = {true, -1, nameOrFile};
    pendingAdds_.clear();
    applySceneLoad();
    return activeScene() && activeScene()->name == nameOrFile;
  }
  // A build index given as text ("--scene 1").
  bool digits = !nameOrFile.empty() && std::all_of(nameOrFile.begin(), nameOrFile.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
  if (digits) {
    int index = -1;
    auto [end, ec] =
        std::from_chars(nameOrFile.data(), nameOrFile.data() + nameOrFile.size(), index);
    if (ec == std::errc() && end == nameOrFile.data() + nameOrFile.size())
      return loadSceneNow(index);
    log::error("scene " + nameOrFile + " does not exist");
    return false;
  }
  log::error("scene \"" + nameOrFile + "\" does not exist");
  return false;
}

bool Engine::loadSceneFromJson(const std::string& json, const std::string& label) {
  auto s = std::make_unique<Scene>();
  s->name = label;
  SceneBuilder b(*s, build.contentDir);
  b.addText(json, label);
  b.finish();
  std::vector<std::string> found = b.errors();
  if (found.empty()) found = startProblems(*s, label, build.contentDir, b.pictures());
  if (!found.empty()) {
    for (auto& e : found) log::error(e);
    discard(*s);
    return false;
  }
  goLive(std::move(s), false);
  return true;
}

// A built scene starts running: it replaces the scenes that run (but the
// kept objects) or joins them, and its active roots wake up.
void Engine::goLive(std::unique_ptr<Scene> s, bool additive) {
  if (!additive) unloadScenes(true);
  Scene* raw = s.get();
  log::debug(additive ? "scene \"" + raw->name + "\" opened on top"
                      : "scene " + std::to_string(raw->buildIndex) + " (" + raw->name + ") opened");
  scenes_.push_back(std::move(s));
  Object::treeChanged();
  raw->live = true;
  for (Object* r : std::vector<Object*>(raw->roots))
    if (r->activeSelf()) activateTree(r);
}

int Engine::sceneIndex() const { return scenes_.empty() ? -1 : scenes_.front()->buildIndex; }

// The end of a frame: scenes on top close, then a replacing load, then the
// scenes asked on top of what runs now.
void Engine::applySceneLoad() {
  closeScenes();
  std::vector<std::string> adds;
  adds.swap(pendingAdds_);
  if (pending_.active) replaceScene();
  for (auto& name : adds) addScene(name);
}

void Engine::replaceScene() {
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
  goLive(std::move(s), false);
}

void Engine::unloadScenes(bool keepKept) {
  // Objects marked to be kept move to the kept scene with their subtree.
  if (keepKept)
    for (auto& s : scenes_)
      for (Object* r : std::vector<Object*>(s->roots))
        if (r->keepAcrossLoads && r->alive()) keepAcrossLoads(r);
  // Only what lives in the scenes going away: a scene being loaded has its
  // components registered already.
  std::set<const Scene*> doomed;
  for (auto& sc : scenes_) doomed.insert(sc.get());
  auto inDoomed = [&](const Component* c) {
    return !c || !c->object || doomed.count(c->object->scene()) > 0;
  };
  // When nothing physical is kept, the physics world empties at one go, and the routines and
  // timed calls of what goes are let go first: taking each object apart then finds nothing of
  // its own in them, and the unload stays linear in the objects however many there are.
  physics_->dropAllIf([&](const Object* o) { return doomed.count(o->scene()) > 0; });
  {
    // The routines kept, and each behaviour's list of them made anew from those alone.
    decltype(routines_) routines;
    decltype(routinesOf_) of;
    for (auto& [key, slot] : routines_)
      if (!inDoomed(slot.b)) {
        of[slot.b].push_back(key);
        routines.insert(routines.end(), {key, std::move(slot)});
      }
    routines_.swap(routines);
    routinesOf_.swap(of);
  }
  for (const Delayed& d : delayed_)
    if (inDoomed(d.b)) cancelledSeqs_.push_back(d.seq);
  std::erase_if(delayed_, [&](const Delayed& d) { return inDoomed(d.b); });
  for (auto& s : scenes_) {
    for (Object* r : std::vector<Object*>(s->roots)) deactivateTree(r, true);
    s->live = false;
  }
  std::erase_if(behaviours_, [&](Behaviour* b) { return inDoomed(b); });
  for (auto& list : hooked_) std::erase_if(list, [&](Behaviour* b) { return inDoomed(b); });
  std::erase_if(startQueue_, [&](Behaviour* b) { return inDoomed(b); });
  dropFromRosters(inDoomed);
  std::erase_if(delayed_, [&](const Delayed& d) { return inDoomed(d.b); });
  std::erase_if(routines_, [&](const auto& r) { return inDoomed(r.second.b); });
  std::erase_if(routinesOf_, [&](const auto& r) { return inDoomed(r.first); });
  destroyQueue_.clear();
  pointerFingers_.clear();  // a finger held across the load presses nothing until it lifts
  mouseOver_ = nullptr;
  along_.clear();
  ui_->clear();
  scenes_.clear();
  Object::treeChanged();
  pendingCloses_.clear();
  closed_.clear();
}

}  // namespace kf
