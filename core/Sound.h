// The player's sound setting, applied at the one place every sound effect goes through. Music is
// not a sound effect: it has its own setting (MyConst::music) and its own rules.
#pragma once

#include "core/MyConst.h"
#include "engine/audio/Audio.h"

// Sound effects are on unless the player switched them off (the setting reads 0).
inline bool soundOn() { return MyConst::sound != 0; }

// Plays `s` from its start while sound effects are on; a missing source is skipped.
inline void playIfSoundOn(kf::AudioSource* s) {
  if (soundOn() && kf::alive(s)) s->play();
}
