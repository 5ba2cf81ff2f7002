// A falling object of the last level (the music and the sound sign). Off until the pause-like
// sprite has docked (lastLevelScr::startMove); then it falls `speed` a physics step and wraps
// from below `min` back to `max` (local y). Touching the hero or the girl puts both back at the
// start, moving or stopped. The pause-like sprite held stops it (stop) and let go lets it fall on
// (resume).
//
// The speed to resume with is the one the object was created with: a brake held before the first
// fall (while the sprite's partner fades) must not make the stop the speed it resumes with.
#pragma once

#include "engine/core/Object.h"

class someStuffmove : public kf::Behaviour {
 public:
  kf::Object* girl = nullptr;
  kf::Object* boy = nullptr;
  float min = 0, max = 0;  // wrap bounds of the local y
  float speed = -0.15f;    // per physics step
  float shelf = 0;         // the speed to resume with
  kf::Object* tr = nullptr;
  kf::Vec3 vec;       // the local position being driven
  bool flag = false;  // never set: the contact always acts

  static constexpr kf::Vec3 kGirlStart{4, -1.6f, 0};
  static constexpr kf::Vec3 kBoyStart{3, -1.6f, 0};

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter(kf::Collider* other) override;

  void stop() { speed = 0; }
  void resume() { speed = shelf; }
};
