// The story's pause panel. It stops the game while shown and slides down from above the screen;
// the slide counts frames, so it moves while time stands still. Time runs again only once the
// panel is fully back up.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

class PauseSceneScr : public kf::Behaviour {
 public:
  kf::Object* pauseBlock = nullptr;  // the sliding panel
  kf::RectTransform* rt = nullptr;
  bool isStart = false;   // sliding in
  bool isFinish = false;  // sliding out
  float speed = 20;       // interface units per frame
  float startPos = 0;     // the panel's local y when hidden

  static inline PauseSceneScr* instance = nullptr;
  static constexpr float kDrop = 280;  // how far the panel comes down

  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  void resumeGame();
  void clkMenu();
  void clkSound();
  void clkMusic();
};
