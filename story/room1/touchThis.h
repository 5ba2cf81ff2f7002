// The START word of the opening. It grows under the finger and counts only a release on the word
// itself: sliding off it first cancels the press.
#pragma once

#include "engine/core/Object.h"

class touchThis : public kf::Behaviour {
 public:
  bool exit = false;  // the finger left the word after pressing it

  void onPointerDown(const kf::PointerHit&) override;
  void onPointerExit(const kf::PointerHit&) override;
  void onPointerUp(const kf::PointerHit&) override;
};
