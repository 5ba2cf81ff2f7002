// Things that break when struck. The wall breaks once, with a boom, when something tagged "stuff"
// flies into it; the block cracks under the super key (tag "super") and shows a new crack on every
// second blow, falling apart on the seventh. Both stay broken until the chapter is laid out again.
#pragma once

#include "engine/core/Object.h"

class wallOne : public kf::Behaviour {
 public:
  kf::Object* wall1 = nullptr;  // broken wall, shown by the blow
  kf::Object* wall2 = nullptr;  // whole wall, hidden by it
  bool isBoom = false;          // already broken

  void start() override;
  void onTriggerEnter(kf::Collider* other) override;

  void boom();
};

class blockDestroy : public kf::Behaviour {
 public:
  kf::Object* p1 = nullptr;  // crack images, one more on each shown blow
  kf::Object* p2 = nullptr;
  kf::Object* p3 = nullptr;
  int i = 0;  // blows counted

  static constexpr int kBreaksOn = 7;

  void start() override;
  void onCollisionEnter(kf::Collider* other) override;
};
