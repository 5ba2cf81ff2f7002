// The exit of a shell scene: the hero (anything tagged "Player") entering its trigger loads the
// scene named `nextLevel`.
#pragma once

#include <string>

#include "engine/core/Object.h"

class EndLevelScr : public kf::Behaviour {
 public:
  std::string nextLevel;

  void onTriggerEnter(kf::Collider* other) override;
  void loadNext();
};
