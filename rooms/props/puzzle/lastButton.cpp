/*
 * Turns one press into one doStuff and one undoStuff on the linked btnDo. held_ is set on the way
 * down and cleared by release, so whichever of exit or up comes first closes the door.
 */
#include "rooms/props/puzzle/lastButton.h"

#include "engine/core/Log.h"
#include "rooms/props/puzzle/gameButtonScr.h"

btnDo* lastButton::link() {
  if (kf::alive(door)) return door;
  if (!warned_) {
    warned_ = true;
    kf::log::warn(object->path() + ": lastButton: door is not set");
  }
  return nullptr;
}

void lastButton::onPointerDown(const kf::PointerHit&) {
  exit = false;
  held_ = true;
  object->setLocalScale({1.2f, 1.2f, 1});
  // The link is looked up last, so the word swells even with no door set.
  if (btnDo* d = link()) d->doStuff();
}

void lastButton::release() {
  held_ = false;
  object->setLocalScale({1, 1, 1});
  if (btnDo* d = link()) d->undoStuff();
}

// A pointer that only hovers over the word and leaves (a mouse) held nothing, so it closes nothing.
void lastButton::onPointerExit(const kf::PointerHit&) {
  if (!held_) return;
  exit = true;
  release();
}

void lastButton::onPointerUp(const kf::PointerHit&) {
  // After a slide off, release has already run, and a second undoStuff must not follow.
  if (exit || !held_) return;
  release();
}

KF_REGISTER(lastButton) {
  c.field("door", &lastButton::door);
  c.field("exit", &lastButton::exit);
}
