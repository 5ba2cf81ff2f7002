// Fits the level camera to the screen so that it always shows 2 x needWidth world units across,
// whatever the screen's shape. It measures the camera's viewport, not the screen: on a screen
// wider than the camera's widest shape the world sits between bars, and the level's height must
// still be in view there. It fits again after every frame, for a window that changes shape.
#pragma once

#include "engine/core/Object.h"

class lvlCamera : public kf::Behaviour {
 public:
  float needWidth = 8;

  void awake() override;
  void lateUpdate() override;

 private:
  void fit();
};
