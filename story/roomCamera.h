// The story camera. Shows 16 world units across its viewport on every screen shape; jumps to a
// point or glides to a room cell or point at a fixed speed. Where it should go is the director's
// decision. The scene gives the camera a widest shape of 16:9: on a wider screen the rooms are
// drawn between bars, since 16 units across a wider picture would cut off the top of the rooms.
#pragma once

#include "engine/core/Object.h"

class roomCamera : public kf::Behaviour {
 public:
  float needWidth = 8;  // half the visible width
  float speed = 30;     // glide speed, units per second
  bool isMove = false;
  int xmove = 0;
  int ymove = 0;
  kf::Vec3 vec{0, 0, -10};  // glide target
  kf::Object* tr = nullptr;

  static inline roomCamera* instance = nullptr;
  // Where room 5 is shown from, in every chapter and on leaving the house: its cell's centre x and
  // a little below its centre, so its floor (y 18) and the house door on it stand clear above the
  // pad on every screen shape.
  static constexpr float kRoom5X = 67, kRoom5Y = 21;

  void awake() override;
  void lateUpdate() override;  // the glide
  void onDestroy() override;

  void Set(float x, float y);
  void SetX(float x);
  void SetY(float y);
  void setPlace(int x, int y);
  void moveToId(int x, int y);
  void moveToId2(float x, float y);
  // Fits the orthographic size to the viewport so the width stays 16 units.
  void fitScreen();
};
