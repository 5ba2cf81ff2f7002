/*
 * Turns a tap on the word into the start of the opening's fade. Once exit is set it holds until
 * the next press, so sliding back onto the word does not revive the tap.
 */
#include "story/room1/touchThis.h"

#include "story/room1/part1scr.h"
#include "story/roomScr.h"

void touchThis::onPointerDown(const kf::PointerHit&) {
  exit = false;
  object->setLocalScale(kf::Vec3(1.2f, 1.2f, 1));
}

void touchThis::onPointerExit(const kf::PointerHit&) {
  exit = true;
  object->setLocalScale(kf::Vec3(1, 1, 1));
}

void touchThis::onPointerUp(const kf::PointerHit&) {
  if (exit) return;
  object->setLocalScale(kf::Vec3(1, 1, 1));
  roomScr::sound(Sfx::Start);
  if (kf::alive(part1scr::instance)) part1scr::instance->isStart = true;
}

KF_REGISTER(touchThis) { c.field("exit", &touchThis::exit); }
