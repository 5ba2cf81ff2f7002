// The engine: scenes, the frame loop, time, delayed calls and the services.
// It sits above every module and hands each what it needs while it lives:
// the objects their host, cameras and canvases the screen, sources the clips
// and the sound device, physics components the world.
//
// One frame, in this order:
//  1. input is applied; focus changes reach every behaviour's onFocus, then focusChanged;
//  2. pending first-frame hooks (start) run;
//  3. fixed steps of 0.02 s of scaled game time, as many as have built up (at
//     most 0.333 s worth a frame): fixedUpdate of every behaviour, the physics
//     step, then the contact hooks;
//  4. pointer hooks on colliders and interface events;
//  5. update;
//  6. delayed calls that are due, then routines;
//  7. lateUpdate;
//  8. destroys, then a requested scene load takes effect;
//  9. the picture is drawn (by the caller, from drawList()).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Host.h"
#include "engine/core/Object.h"
#include "engine/core/Roster.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"  // the rosters below hold its animators and cameras
#include "engine/services/Device.h"
#include "engine/services/Prefs.h"

namespace kf {

class Collider;
class PhysicsWorld;
class UiSystem;
struct DrawList;

// The scenes of the game: a build list of files by index, named scenes and
// templates. Loaded from content/build.json.
struct BuildList {
  std::string contentDir = "content";
  std::vector<std::string> scenes;           // by build index; "" for none yet
  std::map<std::string, std::string> named;  // "pause" -> file
  std::vector<std::string> templates;        // files whose roots are templates
};

class Engine final : public ObjectHost {
 public:
  explicit Engine(Platform* platform = nullptr);
  ~Engine();
  static Engine& get();  // the live engine; behaviours reach it through this
  static bool exists();

  Time time;
  Input input;
  Prefs prefs;
  Device device;
  AudioLibrary audio;
  BuildList build;
  bool headless = true;
  int targetFrameRate = 60;

  Platform& platform() { return *platform_; }
  PhysicsWorld& physics() { return *physics_; }
  UiSystem& ui() { return *ui_; }
  Vec2 screenSize() const;

  // ---- content ----
  void loadBuildList(const std::string& contentDir);  // throws ContentError
  // Loads every scene and template of the build list without running them,
  // reads every picture they name (inside the content folder, a regular file
  // of at most kMaxPictureBytes, declaring a sane size, and passing
  // `pictureCheck` when one is set) and synthesises every sound recipe;
  // returns every error found ("file: object path: field: what").
  std::vector<std::string> checkContent();
  // Whether the bytes of a picture can be drawn ("" when they can); the
  // backend sets its rasteriser's verdict. Unset: the declared size alone.
  std::function<std::string(const std::string& bytes)> pictureCheck;
  // What the program checks of each built scene beyond its files' own errors (which objects a
  // scene must hold, values that must agree): called for every scene of the build list before it
  // is dropped, with its build index (-1 for a named scene or a template file); each fault is
  // added to `errors` as "file: object path: field: what".
  std::function<void(const std::string& file, int buildIndex, const Scene& scene,
                     std::vector<std::string>& errors)>
      sceneCheck;

  // ---- scenes ----
  // Takes effect at the end of the frame (the next one when none is running).
  // Of several requests before that the last wins: one made between frames (a
  // script's `load`) gives way to the game's own made in the frame that follows.
  // A scene that does not exist logs one error and the current one keeps running.
  // A replacing load drops the scenes asked on top before it in the same frame.
  void loadScene(int buildIndex);
  void loadScene(const std::string& name);
  // A named scene on top of the running ones, at the end of the frame (after
  // a replacing load asked before it); the scenes below run on untouched.
  void loadSceneAdditive(const std::string& name);
  // Takes the topmost scene of that name loaded on top away at the end of the
  // frame: its roots are destroyed as `destroy` does it (hooks, bodies out of
  // the world, delayed calls dropped); the scenes below keep their objects,
  // bodies and the time scale. Its objects stay readable as dead until the
  // next replacing load. An add of that name still waiting is simply dropped.
  // False, with one log line, when no such scene is on top.
  bool closeScene(const std::string& name);
  // Whether a scene of that name is on top or asked to be, and not closing.
  bool sceneOpen(const std::string& name) const;
  // Loads at once, outside any frame (start-up, tests). False on failure.
  bool loadSceneNow(int buildIndex);
  bool loadSceneNow(const std::string& nameOrFile);
  // Builds a scene from JSON text (tests); errors name `label`.
  bool loadSceneFromJson(const std::string& json, const std::string& label = "test");
  int sceneIndex() const;  // build index of the active scene, -1 for a named one
  // The build index the last loadScene(int) asked for, also one refused as missing (-1: none yet).
  // A scene's way out can be seen taken before the scene it leads to exists.
  int askedScene() const { return asked_; }
  // How many replacing loads were asked for (by index or name, refused ones too).
  long sceneRequests() const { return sceneRequests_; }
  Scene* activeScene() { return scenes_.empty() ? nullptr : scenes_.front().get(); }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }

  // ---- objects ----
  Object* find(const std::string& nameOrPath) const;  // active objects only
  std::vector<Object*> findAllWithTag(const std::string& tag) const;
  Object* findTemplate(const std::string& name) const;
  Object* createObject(const std::string& name, Object* parent = nullptr);
  // A copy of `src` (a scene object or a template) with its whole subtree;
  // references inside the copy point into the copy.
  Object* instantiate(const Object* src, Object* parent = nullptr);
  Object* instantiate(const Object* src, Vec3 pos, Object* parent = nullptr);
  void destroy(Object* o);  // at the end of the frame
  void keepAcrossLoads(Object* o);
  // The first active behaviour of a class, by class name (scripts, lookups).
  Component* findComponent(const std::string& className) const;
  template <class T>
  T* findComponent() const {
    T* found = nullptr;
    forEachObject([&](Object* o) {
      if (o->activeInHierarchy()) found = o->get<T>();
      return !found;
    });
    return found;
  }
  std::vector<Object*> allObjects() const;  // every live object of every scene, tree order
  // The same objects in the same order without building a list: `fn(Object*)` returns false to
  // stop. It must not add or remove objects (a list from allObjects() may be changed under).
  template <class F>
  void forEachObject(F&& fn) const;
  // The live roots of every scene (the active one, the additive ones, then the kept objects).
  template <class F>
  void forEachRoot(F&& fn) const;

  Camera* mainCamera() const;

  // ---- the frame ----
  void frame(float realDelta);  // steps 1 to 8
  DrawList drawList() const;

  // ---- smooth drawing ----
  // A window's frames do not fall on the physics steps (50 a second): with this on, drawList()
  // shows every moving body (and what its object carries) between where it stood when the last
  // step began and where that step left it, as far on as the time is towards the next step. Only
  // the picture moves so; the objects keep the poses the steps gave them. A body moved by code
  // since the step (a respawn), one that jumped further in a step than anything moves
  // (kTeleportPerStep), and one made within the step are drawn where they are. Off (headless
  // runs), the picture shows the poses as they are.
  bool interpolateDraw = false;
  static constexpr float kTeleportPerStep = 2;  // world units: 100 a second is a jump, not motion
  // How far the time is from the last step towards the next, 0 to 1 (1 with interpolation off).
  float drawAlpha() const;
  // `follower` (a camera, a prop kept on a character) was placed from `leader`'s place this frame:
  // it is drawn shifted as the leader is, on the axes asked, so the two do not judder against
  // each other. A null leader ends it; a scene load ends them all.
  void drawAlong(const Object* follower, const Object* leader, bool x = true, bool y = true);
  bool quitRequested() const { return device.quitRequested() || input.quitRequested(); }

  // ---- delayed calls and routines (used through Behaviour) ----
  void invoke(Behaviour* b, const std::string& op, float delay) override;
  void cancelInvoke(Behaviour* b, const std::string* op) override;
  bool isInvoking(const Behaviour* b, const std::string& op) const override;
  int startRoutine(Behaviour* b, Behaviour::Routine r) override;
  void stopRoutines(Behaviour* b) override;

  // ---- activation (used by Object and Component) ----
  void hierarchyActivated(Object* o) override;
  void hierarchyDeactivated(Object* o) override;
  void componentEnabledChanged(Component* c) override;
  void componentAdded(Component* c) override;
  // A roster of the modules' (or a test's) own, offered every component added from now on and
  // kept up with unloads and destroys as the engine's are, until it is taken off again.
  void addRoster(ComponentRoster& r);
  void removeRoster(ComponentRoster& r);

  // Called once in a frame whose input changed the focus, with where it ended, after every
  // behaviour's onFocus has heard each change: the program's own answer (pausing) knows what the
  // scene's behaviours made of them, and a loss made good within the frame (the desktop's date
  // keys) is no leaving.
  std::function<void(bool focused)> focusChanged;

  // Extra values for play scripts ("text.5"); the game registers its own.
  std::function<bool(const std::string& name, Value& out)> extraValue;

 private:
  // Scenes (EngineScenes.cpp).
  bool loadInto(Scene& s, const std::string& file, std::vector<std::string>* errors);
  void goLive(std::unique_ptr<Scene> s, bool additive);
  void applySceneLoad();
  void replaceScene();
  void addScene(const std::string& name);
  void closeScenes();
  void unloadScenes(bool keepKept);
  void discard(Scene& s);
  // Activation and removal (Engine.cpp).
  void wake(Behaviour* b);
  void activateTree(Object* o);
  void deactivateTree(Object* o, bool removing, bool wasActive = false);
  void removeComponents(Object* o);
  void forget(Component* c);
  // The frame (Engine.cpp, EngineTimers.cpp).
  void runStarts();
  void fixedStep();
  void runDelayed();
  void runRoutines();
  void pointerHooks();
  void processDestroys();
  template <class F>
  void dispatch(F&& fn, bool needStarted = true);
  // Over `list` (one of hooked_), whose hook is found quiet by `quietBit`.
  template <class F>
  void dispatch(std::vector<Behaviour*>& list, F&& fn, unsigned char quietBit);
  void pruneLists();
  template <class F>
  static bool walkTree(Object* o, F& fn);

  Platform defaultPlatform_;
  Platform* platform_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<UiSystem> ui_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // [0] active, then additive
  std::unique_ptr<Scene> templates_;
  std::unique_ptr<Scene> kept_;         // objects kept across loads
  std::vector<Behaviour*> behaviours_;  // creation order
  // For fixedUpdate, update and lateUpdate: behaviours_ less those whose hook is the base's no-op
  // (found so at its first call), so a frame does not walk every behaviour for hooks few define.
  std::vector<Behaviour*> hooked_[3];
  bool quietened_ = false;  // a behaviour was found quiet: hooked_ is pruned at the frame's end
  Roster<Animator> animators_;
  Roster<AudioSource> audioSources_;
  Roster<Camera> cameras_;
  // Every roster offered the components added: the three above and the interface's modal
  // windows, then those added by addRoster.
  std::vector<ComponentRoster*> rosters_;
  void dropFromRosters(const std::function<bool(const Component*)>& gone);
  std::vector<Behaviour*> startQueue_;
  std::vector<Object*> destroyQueue_;
  bool removedSome_ = false;  // components were removed: the lists above hold dead ones
  struct PendingLoad {
    bool active = false;
    int index = -1;
    std::string name;
  } pending_;
  int asked_ = -1;
  long sceneRequests_ = 0;
  std::vector<std::string> pendingAdds_;        // named scenes to load on top, in order
  std::vector<Scene*> pendingCloses_;           // scenes on top to take away
  std::vector<std::unique_ptr<Scene>> closed_;  // taken away; freed at the next replacing load
  struct Delayed {
    Behaviour* b;
    std::string op;
    float due;
    long seq;
  };
  std::vector<Delayed> delayed_;
  std::vector<long> cancelledSeqs_;  // cancelled while a batch of due calls runs
  // Routines run in the order they were listed (after their first step), kept by that order's
  // number; each behaviour's numbers are kept beside them, so stopping them finds them at once.
  struct RoutineSlot {
    Behaviour* b;
    int id;
    Behaviour::Routine fn;
  };
  std::map<long, RoutineSlot> routines_;
  std::unordered_map<const Behaviour*, std::vector<long>> routinesOf_;
  long routineSeq_ = 0;
  void endRoutine(long key);
  long seq_ = 0;
  int nextRoutine_ = 1;
  float accumulator_ = 0;
  uint64_t fixedSteps_ = 0;  // fixed steps run so far
  struct Along {
    const Object* leader;
    bool x, y;
  };
  std::unordered_map<const Object*, Along> along_;
  void noteStepStart();
  void noteStepEnd();
  bool inFrame_ = false;
  int nextOrder_ = 0;
  // Collider pointer hooks. Each finger owns the collider it pressed until it
  // lifts; the mouse (the primary pointer) also hovers over colliders unpressed.
  struct PointerFinger {
    int id = 0;
    Collider* down = nullptr;  // what its press went to
    bool on = false;           // it is over that collider now
    PointerHit last;           // where it was when there was a camera
  };
  std::vector<PointerFinger> pointerFingers_;
  Collider* mouseOver_ = nullptr;
  mutable size_t drawItemsHint_ = 0;  // world items of the last draw list
  template <class Under, class Send>
  void hover(Camera* cam, Under& reachableUnder, Send& send);
  // The last hover found nothing at all at this world point, at this physics revision.
  bool hoverEmpty_ = false;
  uint64_t hoverRevision_ = 0;
  Vec2 hoverWorld_;
  // findComponent by class name, answered again only when the tree has changed shape since
  // (Object::treeRevision: objects made, freed or turned on or off, components added).
  struct FoundByName {
    uint64_t revision = 0;
    Component* found = nullptr;
  };
  mutable std::unordered_map<std::string, FoundByName> foundByName_;
};

template <class F>
bool Engine::walkTree(Object* o, F& fn) {
  if (o->destroyed()) return true;
  if (!fn(o)) return false;
  for (Object* ch : o->children())
    if (!walkTree(ch, fn)) return false;
  return true;
}

template <class F>
void Engine::forEachObject(F&& fn) const {
  forEachRoot([&](Object* r) { return walkTree(r, fn); });
}

template <class F>
void Engine::forEachRoot(F&& fn) const {
  auto scene = [&](const Scene& s) {
    for (Object* r : s.roots)
      if (!r->destroyed() && !fn(r)) return false;
    return true;
  };
  for (auto& s : scenes_)
    if (!scene(*s)) return;
  scene(*kept_);
}

inline Engine& engine() { return Engine::get(); }
// What Component::engine() answers.
inline Engine& engineOf(const Component&) { return Engine::get(); }

}  // namespace kf
