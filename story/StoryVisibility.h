// Story objects switched on and off by a story condition: a caption that waits for the story to
// move on, and the pair that stops the girl in mid-air for a few seconds. Times are scaled game
// seconds, so they stand still while the game is paused.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"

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
