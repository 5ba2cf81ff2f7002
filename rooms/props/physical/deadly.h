// Shapes the hero meets with his whole body. A deadly shape kills him and puts him back (at its
// respawn point, or through a reset case that also puts the room back); one touched by another
// character lays the current chapter out again. The crusher under a lift kills only a hero who
// stands on the floor and leaves no corpse. The return point sends him back to the start of the
// stretch.
#pragma once

#include "engine/core/Object.h"

class shapeScr : public kf::Behaviour {
 public:
  kf::Vec2 respawn{0, 0};  // where the hero restarts; (0, 0): where he died
  int dieId = 0;           // reset case of the reset service, 0 for none
  bool tch = false;        // a contact was handled this frame: the first one wins

  void update() override;
  void onTriggerEnter(kf::Collider* other) override;
};

class liftShape : public kf::Behaviour {
 public:
  kf::Vec2 restartPos;  // where the crushed hero restarts

  void onTriggerEnter(kf::Collider* other) override;
};

class ReturnScr : public kf::Behaviour {
 public:
  static constexpr kf::Vec3 kBack{-9.38f, 0, 0};

  void onTriggerEnter(kf::Collider* other) override;
};
