// Chapters 4 and 5: the key and the door. The key the narrator points at hangs out of reach; it
// comes down only once a platform of the next room is pushed up against this room's wall.
#pragma once

#include "story/room1/partCore.h"

class part5 : public partCore {
 public:
  kf::Object* fakeKey = nullptr;
  kf::Object* platform = nullptr;  // a platform of room 2
  kf::Object* key2 = nullptr;      // the key that opens this room's door
  kf::Object* door = nullptr;
  bool fall = false;  // the far key has come down

  static constexpr float kPlatformReach = -8.5f;  // platform x beyond which the key drops
  static constexpr kf::Vec3 kDropTo{-5.74f, 1.4f, 0};

  void onEnable() override;
  void update() override;
  void keySignal() override {}

  // Chapter 5 as laid out on a load: the key is used and the door is open.
  void doTwo();
};
