// The flower pot of room 5: a body the hero pushes along the ground, kept between its bounds. Once
// the rain has watered it, each day grows the tree in it a step (setState 1 to 4): the sprout, then
// the tree rising higher, the pot heavier. A hero standing on the pot rides the tree up.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

class gorshokScr : public kf::Behaviour {
 public:
  kf::Object* tree1 = nullptr;   // the sprout
  kf::Object* tree2 = nullptr;   // the tree
  float y1 = 0, y2 = 0, y3 = 0;  // the tree's local y in states 2, 3 and 4
  kf::Vec2 minMaxX;              // the pot's local x bounds
  kf::Object* tr = nullptr;
  kf::Rigidbody* rb = nullptr;
  kf::Vec3 vec;       // the pot's local position at start
  kf::Vec3 vec2;      // the tree's local position at start
  bool isOn = false;  // watered: the days grow it
  kf::AudioSource* sMove = nullptr;

  static constexpr float kOnPot = 0.6f;  // a hero this close in x stands on it
  struct Growth {
    float heroY;  // 0: not lifted
    bool sprout, tree, treeKept;
    int treeY;  // 0 unchanged, else 1..3 for y1..y3
    float mass;
  };
  // The row of setState(id), or nullptr for an id that does nothing.
  static const Growth* stateOf(int id);

  void awake() override;
  void start() override;
  void update() override;

  void setState(int id);
  void keepInBounds();
};
