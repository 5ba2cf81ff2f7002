// The door at the end of the last level. While the hero stands in it its button shows; the
// button (goend) starts the closing (`g1`), hides `gos` (the pad and whatever else should go) and
// has the director freeze the hero and the girl.
#pragma once

#include <vector>

#include "engine/core/Object.h"

class lastLevelDoor : public kf::Behaviour {
 public:
  kf::Object* g1 = nullptr;   // activated at the end
  kf::Object* but = nullptr;  // the door's button
  std::vector<kf::Object*> gos;
  bool isMove = false;  // the hero stands at the door

  void onTriggerEnter(kf::Collider* other) override;
  void onTriggerExit(kf::Collider* other) override;

  void goend();
};
