// Scenery that drifts, scrolls, rocks, spins or follows, with no game logic. Speeds are per
// physics step (or per frame where the hook says so), never per second, so the motion matches the
// step rate the scenes were tuned at.
#pragma once

#include "engine/core/Object.h"

// Drifts left to `end`, then jumps back to `start` (expects a negative speed).
class animStuff : public kf::Behaviour {
 public:
  float start_ = 0;  // registered as "start"; the name is taken by the hook
  float end = 0;
  float speed = 0;
  kf::Vec3 pos;

  void awake() override;
  void fixedUpdate() override;
};

// An interface element scrolling sideways and wrapping between min and max.
class moveOnScreen : public kf::Behaviour {
 public:
  float speed = 0, min = 0, max = 0;
  kf::Vec3 pos;

  void start() override;
  void fixedUpdate() override;
};

// An interface element rocking between min and max degrees.
class RotateOnScreen : public kf::Behaviour {
 public:
  float speed = 0, min = 0, max = 0;
  float angle = 0;  // remembered local z angle

  void start() override;
  void fixedUpdate() override;
};

// Swings the world rotation between min and max degrees (as read back, in [0, 360)).
class spinStuff : public kf::Behaviour {
 public:
  float min = 0, max = 0, speed = 0;

  void fixedUpdate() override;
};

// Glides the local position to `vec` by `speed` each frame and stays there.
class TransformPosMove : public kf::Behaviour {
 public:
  kf::Vec3 vec;
  float speed = 0;

  void update() override;
};

// Sticks to another object with an offset.
class followToScr : public kf::Behaviour {
 public:
  kf::Object* target = nullptr;
  kf::Vec2 glitch;

  void awake() override;
  void onEnable() override;
  void update() override;
  void follow();
};
