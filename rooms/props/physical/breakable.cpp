/*
 * Swaps scene objects when a collider with the right tag strikes: the wall through a trigger
 * enter, the block through a collision enter. The wall remembers its blow in a flag and the block
 * in a counter, so what a strike does depends on the strikes before it.
 */
#include "rooms/props/physical/breakable.h"

#include "core/SceneOps.h"
#include "core/SceneRefs.h"
#include "engine/physics/Physics.h"
#include "story/roomScr.h"

namespace {
bool tagged(const kf::Collider* other, const char* tag) {
  return other && kf::alive(other->object) && other->object->tag == tag;
}
}  // namespace

void wallOne::start() {
  props::needs(*this, "wall1", wall1, "the broken wall will not show");
  props::needs(*this, "wall2", wall2, "the whole wall will not go away");
}

void wallOne::onTriggerEnter(kf::Collider* other) {
  if (isBoom || !tagged(other, "stuff")) return;
  // Set before boom(), which neither reads nor sets the flag itself; this keeps a second "stuff"
  // collider from repeating the sound.
  isBoom = true;
  boom();
}

void wallOne::boom() {
  roomScr::sound(Sfx::Boom);
  setActive(wall2, false);
  setActive(wall1, true);
}

void blockDestroy::start() {
  props::needs(*this, "p1", p1, "its first crack will not show");
  props::needs(*this, "p2", p2, "its second crack will not show");
  props::needs(*this, "p3", p3, "its third crack will not show");
}

// Blows 1, 3 and 5 show one crack more, blow 7 breaks it; the blows between change nothing.
void blockDestroy::onCollisionEnter(kf::Collider* other) {
  if (!tagged(other, "super")) return;
  // n is the count before this blow: the third blow has n = 2 and shows p1 and p2, the seventh has
  // n = 6, which is kBreaksOn - 1.
  const int n = i++;
  if (n == 0 || n == 2 || n == 4) {
    roomScr::sound(Sfx::Crack);  // the key striking stone
    setActive(p1, true);
    if (n >= 2) setActive(p2, true);
    if (n >= 4) setActive(p3, true);
  } else if (n == kBreaksOn - 1) {
    roomScr::sound(Sfx::Crack);  // the key striking stone
    object->setActive(false);
  }
}

KF_REGISTER(wallOne) {
  c.field("wall1", &wallOne::wall1);
  c.field("wall2", &wallOne::wall2);
  c.field("isBoom", &wallOne::isBoom);
  c.op("boom", &wallOne::boom);
}

KF_REGISTER(blockDestroy) {
  c.field("p1", &blockDestroy::p1);
  c.field("p2", &blockDestroy::p2);
  c.field("p3", &blockDestroy::p3);
  c.field("i", &blockDestroy::i);
}
