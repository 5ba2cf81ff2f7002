// A gate that only the girl opens: walking into it makes its box passable; the hero stepping into
// the opening makes it solid again.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

class gameGate : public kf::Behaviour {
 public:
  void start() override;
  void onCollisionEnter(kf::Collider* other) override;
  void onTriggerEnter(kf::Collider* other) override;

 private:
  kf::BoxCollider* box() const { return object->get<kf::BoxCollider>(); }
};
