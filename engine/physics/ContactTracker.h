// Box2D's contacts turned into the engine's trigger and collision hooks.
//
// Box2D locks its world inside its callbacks, so the listener only notes
// which contacts began or ended touching. After the step, read() brings the
// set of touching collider pairs up to date from those notes (a quiet world
// costs nothing) and lists the hooks; deliver() then runs them. Pairs are
// kept per collider (the fixtures of a split polygon count once) and per
// kind: turning a touching solid into a trigger ends nothing for solids and
// starts a trigger overlap, and back. Hooks go in the order enter, stay,
// exit, collision enter, each by the colliders' activation order, so runs
// repeat exactly. Trigger stay comes every step, also while bodies sleep.
#pragma once

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <vector>

class b2World;

namespace kf {

class Collider;
class Object;

class ContactTracker : public b2ContactListener {
 public:
  // Box2D calls these inside the step, and when a sync destroys a touching
  // contact; they only take a note.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // After a step: the touching pairs now, and the hooks they make.
  void read(b2World& world);
  // The hooks listed by read(). Each may change anything; the delivery stops
  // at once when forget() or clear() runs meanwhile.
  void deliver();

  // Box2D reports no change of kind for a contact that stays touching: after
  // a trigger flag changed, the pairs are counted again from the whole
  // contact list at the next read.
  void recountNext() { recount_ = true; }
  // `c` leaves the world: its pairs end now, and the other sides of its
  // trigger pairs get their exit with the next step's hooks.
  void drop(Collider* c);
  // `c` is being freed: no hook may name it any more.
  void forget(Collider* c);
  // A scene unload: every pair ends, without hooks.
  void clear();

 private:
  // A pair of colliders touching at the end of the last step, with the number
  // of touching Box2D contacts between their fixtures.
  struct Pair {
    uint64_t key;
    Collider* a;
    Collider* b;
    int count;
    bool operator<(const Pair& o) const { return key < o.key; }
  };
  // What Box2D reported since: a contact began (+1) or ended (-1) touching.
  struct Change {
    uint64_t key;
    Collider* a;
    Collider* b;
    int delta;
    bool trig;
    bool operator<(const Change& o) const { return trig != o.trig ? trig < o.trig : key < o.key; }
  };
  struct Event {
    Collider* a;
    Collider* b;
  };
  enum class Hook { Enter, Stay, Exit, Collision };

  static Pair makePair(Collider* a, Collider* b);
  void note(b2Contact* k, int delta);
  void merge(std::vector<Pair>& prev, const Change* c, const Change* end, std::vector<Pair>& cur,
             bool trig);
  void recountAll(b2World& world);
  void deliver(std::vector<Event>& list, Hook h, unsigned gen);
  void deliverSide(Hook h, Collider* self, Collider* other, unsigned gen);
  void deliverTo(Object* o, Hook h, Collider* other, unsigned gen);

  std::vector<Pair> prevTrig_, prevSolid_, curTrig_, curSolid_;
  std::vector<Change> changes_;
  bool recount_ = true;  // at the start, too
  std::vector<Event> enters_, stays_, exits_, collisions_, pendingExits_;
  // Moves on when colliders are freed (a scene unloaded from a hook) or the
  // world is cleared: a delivery under way then stops.
  unsigned generation_ = 0;
};

}  // namespace kf
