// A piece of scenery dragged with a finger. It keeps the grip: the point where the finger went down
// stays under the finger, on the axes that follow it (isX, isY), within its world bounds (a bound
// of (0, 0) leaves that axis free) and wholly on the screen. A prop that belongs to
// one room (workIn, 0 for every room) takes presses only while that room is on screen. Moving it
// sideways grinds.
#pragma once

#include "engine/core/Object.h"

class DragGO : public kf::Behaviour {
 public:
  kf::Vec2 minMaxX, minMaxY;  // world bounds (min, max); (0, 0) none
  bool isEnable = false;
  bool isX = true, isY = true;
  int workIn = 0;
  kf::Vec2 clkPos;  // world point where the finger went down
  float xx = 0;     // x after the last drag step
  float dx = 0, dy = 0;
  kf::Object* tr = nullptr;
  kf::Vec3 vec;
  kf::Vec3 startPos;
  bool isSound = true;

  void start() override;
  void onPointerDown(const kf::PointerHit& hit) override;
  void onPointerDrag(const kf::PointerHit& hit) override;
  void onPointerUp(const kf::PointerHit& hit) override;

 private:
  bool works() const;
  bool held_ = false;  // the press was taken (made in this prop's room)
};
