// The "pause" scene's controller, loaded on top of a shell scene. Time stands still while it is
// open and runs again when it goes, whether closed by Continue or taken away by a scene load
// (the menu button). Continue also answers the pause key, as the pause button did.
#pragma once

#include "engine/core/Object.h"

class PauseLayerScr : public kf::Behaviour {
 public:
  static inline PauseLayerScr* instance = nullptr;
  static constexpr int kMenuScene = 0;

  void awake() override;
  void onDestroy() override;

  void clkResume();
  void clkMenu();
};
