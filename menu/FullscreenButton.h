// The options page's full-screen switch, on a desktop only (a phone has no window: its row
// hides). A press changes the device's full screen, the same setting F11 changes, and the label
// follows whichever changed it last.
#pragma once

#include "engine/core/Object.h"

namespace kf {
class AudioSource;
}

class FullscreenButton : public kf::Behaviour {
 public:
  kf::Object* row = nullptr;       // the switch with its caption; hidden on a phone
  kf::Object* onLabel = nullptr;   // shown while full screen
  kf::Object* offLabel = nullptr;  // shown in a window
  kf::AudioSource* sClick = nullptr;

  void onEnable() override;
  void update() override;
  void click();

 private:
  void show();
  int shown_ = -1;
};
