// Objects switched on and off by time or by a story condition. Times are scaled game seconds, so
// they stand still while the game is paused.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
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

// A story caption beyond x 8 that shows only once the story is past chapter 7.
class hideSomeTimes : public kf::Behaviour {
 public:
  kf::TextMesh* mesh = nullptr;

  void awake() override;
  void update() override;
};

// Lets the stopped girl fall again `endTime` seconds after its object is shown, and hides it.
class hideTime : public kf::Behaviour {
 public:
  float endTime = 3;
  float startTime = 0;

  void onEnable() override;
  void update() override;
};

// Stops the girl in mid-air when this falling object passes by her, and shows `obj` (which
// carries a hideTime to let her go).
class showIf : public kf::Behaviour {
 public:
  int state = 1;
  kf::Object* obj = nullptr;
  kf::Rigidbody* rb = nullptr;

  void start() override;
  void update() override;
};
