// A key to pick up: the hero or the girl takes it by touching it, and then carries it in their
// hands until a door takes it. A key can also sit on a shelf, where it can be bumped but not taken.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

class KeyScr : public kf::Behaviour {
 public:
  bool canTake = true;
  bool isMass = true;  // falls under gravity
  bool is91 = false;   // taking it makes the first room's caption remind the player

  void start() override;
  void onCollisionEnter(kf::Collider* other) override;

  void fullOn();
  void onShelf();

 private:
  kf::Rigidbody* body() const;
};
