/*
 * A countdown in update swaps two figures and two tracks when it runs out, and a press refills it
 * and swaps them back.
 */
#include "menu/MenuEE2.h"

#include "core/MyConst.h"
#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"

namespace {
constexpr float kIdleSeconds = 20;

void swapMusic(kf::AudioSource* from, kf::AudioSource* to) {
  if (MyConst::music != 1) return;
  if (kf::alive(from)) from->stop();
  if (kf::alive(to)) to->play();
}
}  // namespace

void MenuEE2::update() {
  kf::Engine& e = kf::Engine::get();
  timer -= e.time.deltaTime;
  const bool asleep = kf::alive(hs) && hs->activeSelf();
  // The timer keeps falling below zero during sleep, so without the asleep check the track would
  // restart every frame.
  if (timer < 0 && !asleep && kf::alive(hs)) {
    hs->setActive(true);
    if (kf::alive(ha)) ha->setActive(false);
    swapMusic(mm, dopmus);
  }
  // Tested last: a press on the frame he dozes off wakes him at once.
  if (e.input.pointerPressed()) {
    timer = kIdleSeconds;
    if (kf::alive(hs) && hs->activeSelf()) {
      hs->setActive(false);
      if (kf::alive(ha)) ha->setActive(true);
      swapMusic(dopmus, mm);
    }
  }
}

KF_REGISTER(MenuEE2) {
  c.field("hs", &MenuEE2::hs);
  c.field("ha", &MenuEE2::ha);
  c.field("timer", &MenuEE2::timer);
  c.field("mm", &MenuEE2::mm);
  c.field("dopmus", &MenuEE2::dopmus);
}
