// A row of the options page that sets how loud music or sound effects are: its "-" and "+"
// buttons call down() and up(), a step of 10 between 0 and 100, and its label shows the value
// ("80%"). The toggles keep saying on or off; this only says how loud "on" is.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

namespace kf {
class AudioSource;
}

class VolumeSetting : public kf::Behaviour {
 public:
  bool isMusic = false;               // true: music; false: sound effects
  kf::UiText* label = nullptr;        // the value shown
  kf::AudioSource* sClick = nullptr;  // the click, played at the new volume when sound is on

  void onEnable() override;
  void up();
  void down();
  int value() const;

 private:
  void change(int by);
  void show();
};
