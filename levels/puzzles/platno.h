// A canvas of tiles that vanish under the pointer. On creation it lays `w` x `h` copies of its tile
// `go` around the world origin, one tile's width (the tile's local scale x) apart; with an even
// count the extra column (row) lies on the negative side. A tile goes as soon as the pointer is
// over it: the mouse hovering, or a finger pressed or sliding across it.
#pragma once

#include "engine/core/Object.h"

class platno : public kf::Behaviour {
 public:
  kf::Object* go = nullptr;  // the tile
  int w = 0, h = 0;          // columns and rows

  static constexpr int kMaxSide = 64;    // content bound on either side
  static constexpr int kMaxTiles = 256;  // content bound: w x h tiles are made in one frame

  void awake() override;
  void update() override;  // fingers sliding across tiles
};

class platnoStuff : public kf::Behaviour {
 public:
  void onPointerDown(const kf::PointerHit& hit) override;
  void onPointerOver(const kf::PointerHit& hit) override;
};
