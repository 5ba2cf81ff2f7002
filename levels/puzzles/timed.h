// Props of the levels that change with time or each time they are shown.
//
// goInvis fades its sprite out, `speed` of alpha a physics step, once `delay` seconds have passed
// since it was created; only the look changes, the collider stays. animLag poses its object every
// time it is enabled. lagAnimButton shows and hides an object on a timetable: times[0] is the wait
// before the first showing, then odd entries are showing durations (at vects of the same index
// unless notMove) and even entries hidden ones; after the last entry the object keeps its state.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Render.h"

class goInvis : public kf::Behaviour {
 public:
  float speed = 0;  // alpha a physics step
  float delay = 0;  // seconds before the fade
  kf::Color clr;    // the sprite's colour on creation
  kf::SpriteRenderer* sr = nullptr;
  float nt = 0;       // creation time, seconds
  bool flag = false;  // the fade has finished

  void awake() override;
  void fixedUpdate() override;
};

class animLag : public kf::Behaviour {
 public:
  kf::Object* go = nullptr;

  static constexpr float kTurn = 140;  // degrees about z
  static constexpr kf::Vec3 kScale{8, 1, 1};

  void onEnable() override;
};

class lagAnimButton : public kf::Behaviour {
 public:
  kf::Object* go = nullptr;     // shown and hidden
  bool notMove = false;         // leave it where it is
  std::vector<kf::Vec3> vects;  // local positions, by the index of the showing
  std::vector<float> times;     // seconds
  int i = 0;                    // the next entry

  void start() override;
  void do1();
  void do2();

 private:
  bool warned_ = false;  // a timetable longer than its positions, said once
};
