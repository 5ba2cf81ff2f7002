// Game time as the frame loop keeps it. Scaled time drives fixed steps,
// delayed calls and routines; unscaled time goes on at time scale 0.
#pragma once

namespace kf {

struct Time {
  float time = 0;  // scaled game time since the engine started
  float unscaledTime = 0;
  float deltaTime = 0;  // scaled
  float unscaledDelta = 0;
  float timeScale = 1;
  float fixedDelta = 0.02f;
  float maxStepTime = 0.333f;
  long frame = 0;
  bool inFixedStep = false;
};

}  // namespace kf
