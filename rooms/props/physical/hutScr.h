// The platform the girl rides on. Its sensor watches for her: while she is in it (an enter, or
// only stay reports, both count) the platform is solid and, while the player steers the hero,
// she is given his horizontal speed so that she travels with him; once she leaves it turns
// passable. The girl's ground check counts the platform (tag "hut") only while it is solid: she
// asks it on the story's stage (StageId::Ride).
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "story/Stage.h"

class sensorHutScr;

class hutScr : public kf::Behaviour, public Stage {
 public:
  bool isEnable = false;           // solid
  sensorHutScr* sensor = nullptr;  // its sensor (not read)
  kf::BoxCollider* bc = nullptr;   // own box
  kf::Vec3 vec, vec2;              // kept, not read
  kf::Object* tr = nullptr;        // itself
  bool stay = false;               // kept, not read
  float dx = 0;                    // kept, not read

  static inline hutScr* instance = nullptr;

  void awake() override;
  void start() override;
  void onDestroy() override;
  bool solid() const override { return isEnable; }

  void setOn();
  void setOff();
};

class sensorHutScr : public kf::Behaviour {
 public:
  bool isHere = false;  // the girl is in the sensor
  bool flag = false;    // she stayed in it
  kf::Vec3 v1;          // velocity being written to her
  kf::Vec3 v2;          // not read
  float dx = 0;         // not read

  void start() override;
  void update() override;
  void onTriggerEnter(kf::Collider* other) override;
  void onTriggerStay(kf::Collider* other) override;
  void onTriggerExit(kf::Collider* other) override;
};
