// The sound or music toggle. It works in any scene that carries one (the menu's options page, the
// story's and the levels' pause panels) and, for music, starts and stops that scene's own track.
#pragma once

#include "engine/core/Object.h"

namespace kf {
class AudioSource;
}

class SoundButton : public kf::Behaviour {
 public:
  kf::Sprite On, Off;
  bool isSound = false;               // true: sound effects; false: music
  kf::AudioSource* sClick = nullptr;  // when unset, the one of "buttonUI (1)"
  int l = 1;                          // picture shown: 1 On, 0 Off

  void start() override;
  void onEnable() override;
  void click();

  // The music of the scene that is running now, or null when it has none (yet).
  static kf::AudioSource* sceneMusic();

 private:
  int& setting() const;
  void show(const kf::Sprite& s);
};
