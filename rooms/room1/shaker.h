// The springy spot of room 1. From the second landing on, every hit booms, shakes the camera and
// works the loose arrow piece a little lower; the tenth drops it. After that the spot is spent.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

class shaker : public kf::Behaviour {
 public:
  int i = 0;                     // hits
  int raz = 0;                   // turns of the running shake
  kf::Object* rightT = nullptr;  // the loose arrow piece
  kf::Vec3 vec{0, 0, -10};       // where the shake puts the camera
  float speed = 0.025f;          // camera offset per frame
  bool shake = false;
  bool tch = false;  // a contact was taken this frame

  static constexpr int kHits = 10;
  static constexpr float kSink = 0.15f;  // the piece slips this far per hit

  void start() override;
  void update() override;
  void onTriggerEnter(kf::Collider* other) override;
};
