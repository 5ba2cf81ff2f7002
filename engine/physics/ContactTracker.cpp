// The touching pairs are two sorted lists per kind (trigger, solid), keyed by
// the colliders' activation ids; a step merges the sorted notes into them.
#include "engine/physics/ContactTracker.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/BodySync.h"
#include "engine/physics/Physics.h"

namespace kf {

// Keeps a count of touching contacts for each collider pair and turns changes in it into hooks.
// During the step the listener calls go to note(), which fills changes_. Afterwards read() merges
// those notes into prevTrig_ and prevSolid_, or recounts from Box2D when recount_ is set, and
// fills the event lists that deliver() walks. drop() and forget() cut a collider out between or
// during these stages, and generation_ tells a running delivery that its pointers may be stale.
void ContactTracker::BeginContact(b2Contact* k) { note(k, +1); }
void ContactTracker::EndContact(b2Contact* k) { note(k, -1); }

void ContactTracker::note(b2Contact* k, int delta) {
  // A pending recount reads the whole contact list, so notes taken before it would be of no use.
  if (recount_) return;
  b2Fixture* fa = k->GetFixtureA();
  b2Fixture* fb = k->GetFixtureB();
  Collider* a = colliderOf(fa);
  Collider* b = colliderOf(fb);
  if (!a || !b || a == b) return;
  Pair p = makePair(a, b);
  // The kind is taken as it stands now; one sensor fixture is enough to make it a trigger pair.
  changes_.push_back({p.key, p.a, p.b, delta, fa->IsSensor() || fb->IsSensor()});
}

ContactTracker::Pair ContactTracker::makePair(Collider* a, Collider* b) {
  // The lower id goes first, so both orders give one key: ids 7 and 3 make (3 << 32) | 7.
  if (a->id_ > b->id_) std::swap(a, b);
  return {(uint64_t(a->id_) << 32) | b->id_, a, b, 1};
}

void ContactTracker::drop(Collider* c) {
  auto purge = [&](std::vector<Pair>& v, bool trig) {
    // Kept pairs move down in place, so the list stays sorted by key, as merge() needs.
    size_t o = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      if (v[i].a == c || v[i].b == c) {
        // Put aside rather than into exits_, which the next read() clears before filling.
        if (trig) pendingExits_.push_back({v[i].a, v[i].b});
        continue;
      }
      v[o++] = v[i];
    }
    v.resize(o);
  };
  purge(prevTrig_, true);
  purge(prevSolid_, false);
}

void ContactTracker::forget(Collider* c) {
  ++generation_;
  // Events are blanked, not erased, so a delivery that is indexing into one of these lists keeps
  // its place.
  for (auto* list : {&enters_, &stays_, &exits_, &collisions_, &pendingExits_})
    for (auto& ev : *list)
      if (ev.a == c || ev.b == c) ev.a = ev.b = nullptr;
}

void ContactTracker::clear() {
  ++generation_;
  prevTrig_.clear();
  prevSolid_.clear();
  curTrig_.clear();
  curSolid_.clear();
  enters_.clear();
  stays_.clear();
  exits_.clear();
  collisions_.clear();
  pendingExits_.clear();
  changes_.clear();
  // Without the old counts, notes have nothing to add to. The next read starts from the contact
  // list, and pairs still touching then count as new.
  recount_ = true;
}

// ---- after the step ----

void ContactTracker::read(b2World& world) {
  enters_.clear();
  stays_.clear();
  exits_.clear();
  collisions_.clear();
  for (auto& e : pendingExits_)
    if (e.a) exits_.push_back(e);
  pendingExits_.clear();
  if (recount_) {
    recountAll(world);
    return;
  }
  if (changes_.empty()) {  // a quiet step: every trigger pair stays
    for (auto& p : prevTrig_) stays_.push_back({p.a, p.b});
    return;
  }
  // Solid notes sort before trigger ones (false < true), by key within each kind, so one split
  // point gives two runs ready for merge().
  std::sort(changes_.begin(), changes_.end());
  auto mid = std::partition_point(changes_.begin(), changes_.end(),
                                  [](const Change& c) { return !c.trig; });
  merge(prevSolid_, changes_.data(), changes_.data() + (mid - changes_.begin()), curSolid_, false);
  merge(prevTrig_, changes_.data() + (mid - changes_.begin()), changes_.data() + changes_.size(),
        curTrig_, true);
  changes_.clear();
}

// The pairs of one kind after the step: last step's, changed by the
// contacts that began or ended touching since.
void ContactTracker::merge(std::vector<Pair>& prev, const Change* c, const Change* end,
                           std::vector<Pair>& cur, bool trig) {
  cur.clear();
  size_t i = 0;
  while (i < prev.size() || c != end) {
    // No note names this pair, so it carries over with its count unchanged.
    if (c == end || (i < prev.size() && prev[i].key < c->key)) {
      cur.push_back(prev[i]);
      if (trig) stays_.push_back({prev[i].a, prev[i].b});
      ++i;
      continue;
    }
    uint64_t key = c->key;
    Collider* a = c->a;
    Collider* b = c->b;
    int delta = 0;
    // The pair's notes are summed before anything is decided. A begin and an end on an unlisted
    // pair give 0 and no hook; an end and a new begin on a listed trigger pair give a stay, not an
    // exit and an enter.
    for (; c != end && c->key == key; ++c) delta += c->delta;
    bool had = i < prev.size() && prev[i].key == key;
    if (had) {
      a = prev[i].a;  // still listed, so still alive
      b = prev[i].b;
    }
    // A split polygon with 2 contacts that loses one has 1 left and still touches. The clamp
    // covers end notes for a pair drop() has already taken out: 0 - 1 becomes 0.
    int now = std::max(0, (had ? prev[i].count : 0) + delta);
    if (had) ++i;
    if (now > 0) {
      cur.push_back({key, a, b, now});
      if (!had)
        (trig ? enters_ : collisions_).push_back({a, b});
      else if (trig)
        stays_.push_back({a, b});
    } else if (had && trig) {
      exits_.push_back({a, b});
    }
  }
  prev.swap(cur);
}

// Every touching pair from Box2D's contact list, compared with last step's.
void ContactTracker::recountAll(b2World& world) {
  recount_ = false;
  // The contact list already shows the outcome of these notes; if kept, they would be counted
  // twice at the next read.
  changes_.clear();
  curTrig_.clear();
  curSolid_.clear();
  for (b2Contact* k = world.GetContactList(); k; k = k->GetNext()) {
    // Box2D also lists contacts whose bounding boxes overlap while the shapes do not touch.
    if (!k->IsTouching()) continue;
    b2Fixture* fa = k->GetFixtureA();
    b2Fixture* fb = k->GetFixtureB();
    Collider* a = colliderOf(fa);
    Collider* b = colliderOf(fb);
    if (!a || !b || a == b) continue;
    ((fa->IsSensor() || fb->IsSensor()) ? curTrig_ : curSolid_).push_back(makePair(a, b));
  }
  // Each contact came in with count 1. Sorting puts equal keys side by side, so three contacts of
  // one pair become one entry with count 3.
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
  squeeze(curTrig_);
  squeeze(curSolid_);
  size_t i = 0, j = 0;
  // Both lists are walked in key order: with keys 3, 5 now and 5, 8 before, 3 enters, 5 stays and
  // 8 exits.
  while (i < curTrig_.size() || j < prevTrig_.size()) {
    if (j == prevTrig_.size() || (i < curTrig_.size() && curTrig_[i].key < prevTrig_[j].key)) {
      enters_.push_back({curTrig_[i].a, curTrig_[i].b});
      ++i;
    } else if (i == curTrig_.size() || prevTrig_[j].key < curTrig_[i].key) {
      exits_.push_back({prevTrig_[j].a, prevTrig_[j].b});
      ++j;
    } else {
      stays_.push_back({curTrig_[i].a, curTrig_[i].b});
      ++i;
      ++j;
    }
  }
  i = j = 0;
  // Ends with the current list, since a solid pair that stopped touching has no hook.
  while (i < curSolid_.size()) {
    if (j == prevSolid_.size() || curSolid_[i].key < prevSolid_[j].key) {
      collisions_.push_back({curSolid_[i].a, curSolid_[i].b});
      ++i;
    } else if (prevSolid_[j].key < curSolid_[i].key) {
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  prevTrig_.swap(curTrig_);
  prevSolid_.swap(curSolid_);
}

// ---- the hooks ----

void ContactTracker::deliverTo(Object* o, Hook h, Collider* other, unsigned gen) {
  if (!o || !o->alive()) return;
  // By index: a hook may add components to its own object.
  for (size_t i = 0; i < o->components().size() && gen == generation_; ++i) {
    Component* comp = o->components()[i].get();
    // Asked afresh for each component, as an earlier hook may have switched this one off.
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
void ContactTracker::deliverSide(Hook h, Collider* self, Collider* other, unsigned gen) {
  if (!alive(self) || (h != Hook::Exit && !alive(other))) return;
  // Both objects are read before the first hook runs, since that hook may change the collider's
  // owner.
  Object* o = self->object;
  Object* bo = self->owner_ ? self->owner_->object : nullptr;
  deliverTo(o, h, other, gen);
  // The generation is tested first: if it has moved, `self` may be freed and must not be read.
  if (gen != generation_ || !alive(self)) return;
  if (bo && bo != o) deliverTo(bo, h, other, gen);
}

void ContactTracker::deliver(std::vector<Event>& list, Hook h, unsigned gen) {
  for (size_t i = 0; i < list.size() && gen == generation_; ++i) {
    Collider* a = list[i].a;
    Collider* b = list[i].b;
    if (!a || !b) continue;  // forgotten
    deliverSide(h, a, b, gen);
    if (gen != generation_) return;
    deliverSide(h, b, a, gen);
  }
}

void ContactTracker::deliver() {
  // Read once for all four lists, so a forget() or clear() during one also keeps the later ones
  // from running.
  unsigned gen = generation_;
  deliver(enters_, Hook::Enter, gen);
  deliver(stays_, Hook::Stay, gen);
  deliver(exits_, Hook::Exit, gen);
  deliver(collisions_, Hook::Collision, gen);
}

}  // namespace kf
