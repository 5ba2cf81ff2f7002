/*
 * Puts the story's rooms back after a death, on a restart and for the last room's return. Three
 * `refresh` overloads split the work by their arguments: a death goes by the killing shape's case,
 * a restart by the current chapter, and the single-number form leads to the last room's props.
 * Deaths arrive through the `reset::deathReset` hook, which awake() sets and onDestroy() clears.
 * The scene objects are fetched through entry(), so one that is gone costs a log line and its own
 * step, while the rest of the reset goes on.
 */
#include "rooms/reset/refreshScr.h"

#include <string>

#include "core/MyConst.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "rooms/house/roomHscr.h"
#include "rooms/reset/refresh.h"
#include "rooms/room23/room3scr.h"
#include "rooms/room4/room4scr.h"
#include "rooms/room4/superKeyScr.h"
#include "rooms/room5/room5scr.h"
#include "story/CorpseScr.h"
#include "story/PlayerScr.h"
#include "story/girlScr.h"
#include "story/roomDoor.h"
#include "story/roomScr.h"

namespace {

PlayerScr* hero() { return kf::alive(PlayerScr::instance) ? PlayerScr::instance : nullptr; }

// The director's own girl comes first; the static instance stands in when there is no director or
// it holds no living girl.
girlScr* girl() {
  if (kf::alive(roomScr::instance) && kf::alive(roomScr::instance->girl))
    return roomScr::instance->girl;
  return kf::alive(girlScr::instance) ? girlScr::instance : nullptr;
}

void stop(kf::Object* o) {
  if (auto* rb = o->get<kf::Rigidbody>()) rb->setVelocity({0, 0});
}

// A local position with new x and y; z stays.
void placeLocal(kf::Object* o, float x, float y) {
  o->setLocalPosition(kf::Vec3(x, y, o->localPosition().z));
}

void corpseAway() {
  if (kf::alive(CorpseScr::instance)) CorpseScr::instance->object->setActive(false);
}

// Both are asked, since the key may have passed from one to the other.
void keysAway() {
  if (PlayerScr* p = hero()) p->removeKey();
  if (girlScr* g = girl()) g->removeKey();
}

// Null is accepted quietly because entry() has already logged the loss.
void closeDoor(kf::Object* o) {
  if (!o) return;
  if (auto* d = o->get<roomDoor>())
    d->refresh();
  else
    kf::log::warn("refreshScr: " + o->path() + " has no roomDoor to close");
}

// The super key lands two units above the hero's restart point, at rest.
void superKeyAbove(kf::Vec2 vec) {
  superKeyScr* k = superKeyScr::instance;
  if (!k) return;
  // A respawn point of (10, 1) puts the key at (10, 3).
  k->Set(vec.x, vec.y + 2);
  stop(k->object);
}

}  // namespace

void refreshScr::awake() {
  instance = this;
  stages::add(StageId::Reset, this, this);
  // The hook captures nothing and looks `instance` up at each call, so it follows whichever
  // service woke last.
  reset::deathReset = [](int id, kf::Vec2 vec) {
    if (kf::alive(instance)) instance->refresh(id, vec);
  };
}

void refreshScr::start() {
  // Slot i of `vect` belongs to entry 6 + i, so entry 8 is kept in vect[2]; refresh() reads them
  // back by the same pairing.
  for (size_t i = 0; i < kMovedCount; ++i)
    if (kf::Object* o = entry(kMoved24 + i, "the chapter-24 restart of this object"))
      vect[i] = o->localPosition();
}

void refreshScr::onDestroy() {
  stages::remove(StageId::Reset, this);
  // If another service has already taken over, the instance and the hook are its own and must
  // stay.
  if (instance != this) return;
  instance = nullptr;
  reset::deathReset = nullptr;
}

kf::Object* refreshScr::entry(size_t i, const char* forWhat) {
  if (i < objs.size() && kf::alive(objs[i])) return objs[i];
  kf::log::warn("refreshScr: objs[" + std::to_string(i) + "] is " +
                (i < objs.size() ? "empty" : "missing") + ": " + forWhat + " is skipped");
  return nullptr;
}

void refreshScr::refresh(int id, kf::Vec2 vec) {
  PlayerScr* p = hero();
  // Case 1 comes before the hero check because room 3 looks the hero up itself and can put its
  // keys back without him.
  if (id == 1) {
    if (kf::alive(room3scr::instance)) room3scr::instance->refresh();
    return;
  }
  if (!p) return;
  switch (id) {
    case 2:
      p->die(vec);
      superKeyAbove(vec);
      break;
    case 3: {
      p->die(vec);
      // Once room 4 has taken its platform away, the key stays where it lies.
      const int flag4 = room4scr::instance ? room4scr::instance->flag4 : 0;
      if (flag4 == 0) superKeyAbove(vec);
      break;
    }
    case 4:
      p->die(vec);
      p->removeKey();
      if (kf::alive(room5scr::instance)) room5scr::instance->keyBack();
      break;
    case 5:
      // The shape's own point counts in chapter 28 alone; in any other chapter the hero returns to
      // the fixed one. Case 6 does the same with chapter 30.
      p->die(roomScr::progress == 28 ? vec : kf::Vec2(57.5f, 1.6f));
      break;
    case 6:
      p->die(roomScr::progress == 30 ? vec : kf::Vec2(27, -1.6f));
      break;
    default:
      break;
  }
}

// The props go back first and the director's layout comes last. Chapters without a branch here get
// the layout alone.
void refreshScr::refresh() {
  const int p = roomScr::progress;
  if (p == 21)
    if (kf::Object* o = entry(kHouseBody, "the chapter-21 restart")) {
      placeLocal(o, 25.3f, 0.85f);
      o->setRotation(0);
      stop(o);
    }
  if (p == 23) {
    MyConst::isKeyOn23 = 0;
    // The key is taken from both characters before the pickup is shown again, so that it does not
    // exist twice.
    keysAway();
    if (roomHscr* h = roomHscr::instance; kf::alive(h) && kf::alive(h->keyOn23))
      h->keyOn23->setActive(true);
    closeDoor(entry(kDoor23, "closing the chapter-23 door"));
  }
  if (p == 24)
    for (size_t i = 0; i < kMovedCount; ++i)
      if (kf::Object* o = entry(kMoved24 + i, "the chapter-24 restart of this object"))
        o->setLocalPosition(vect[i]);
  if (p == 26) {
    keysAway();
    if (kf::Object* o = entry(kSection26, "the chapter-26 restart")) o->setActive(true);
    closeDoor(entry(kDoor26, "closing the chapter-26 door"));
    corpseAway();
  }
  if (p == 27) propReset();
  if (kf::alive(roomScr::instance)) roomScr::instance->loadlLevel(p);
}

void refreshScr::refresh(int prog) {
  if (prog == 1) propReset();
}

// Shared by the chapter-27 restart and refresh(1). Each entry is looked up separately, so a
// missing one does not hold back the others.
void refreshScr::propReset() {
  corpseAway();
  if (kf::Object* o = entry(kLastBody, "the last room's prop reset")) {
    o->setActive(true);
    o->setRotation(0);
    placeLocal(o, 167.5f, -2);
    stop(o);
  }
  if (kf::Object* o = entry(kLastMark, "the last room's prop reset")) placeLocal(o, 167.5f, -2.3f);
  if (kf::Object* o = entry(kLastThing, "the last room's prop reset")) placeLocal(o, 157, 1);
}

KF_REGISTER(refreshScr) {
  // Every role is read by index, so a shorter list is refused here rather than read past.
  c.custom("objs", [](refreshScr& r, const nlohmann::json& j, kf::RefContext& ctx) {
    kf::detail::FieldTraits<std::vector<kf::Object*>>::load(r.objs, j, ctx);
    // This counts places, not living objects: an empty entry passes here and is caught by entry()
    // at run time.
    if (r.objs.size() < refreshScr::kObjs)
      throw kf::ContentError("expected at least " + std::to_string(refreshScr::kObjs) +
                             " objects (their roles are fixed by place), got " +
                             std::to_string(r.objs.size()));
  });
  c.staticField("instance", &refreshScr::instance);
  // The casts pick the overload. The death form is not registered, as it is reached through the
  // hook.
  c.op("refresh", static_cast<void (refreshScr::*)()>(&refreshScr::refresh));
  c.op("refresh", static_cast<void (refreshScr::*)(int)>(&refreshScr::refresh));
}
