// Objects switched on and off by time. Times are scaled game seconds, so they stand still while the
// game is paused.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

// Blinks another object every `timer` seconds.
class TimerSetGO : public kf::Behaviour {
 public:
  kf::Object* go = nullptr;
  float timer = 1;

  void awake() override;
  void ChangeGO();
};

// A notice that hides itself `time` seconds after each enable, optionally fading out over 100
// frames.
class disableScr : public kf::Behaviour {
 public:
  float time = 0;
  bool slow = false;
  kf::UiText* text = nullptr;  // needed when slow
  float nowt = 0;              // game time of the last enable; 0 keeps the notice up
  kf::UiImage* image = nullptr;
  kf::Color color;
  float alpha = 1;

  void awake() override;
  void start() override;
  void onEnable() override;
  void update() override;

 private:
  void takeImage();
};
