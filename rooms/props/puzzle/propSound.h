// The puzzle props' sounds, played through the story director when there is one (a prop in a
// scene without the director stays silent).
#pragma once

#include "engine/core/Object.h"
#include "story/roomScr.h"

namespace props {

constexpr int kButtonSound = 2;  // a floor button goes down
constexpr int kTapSound = 5;     // the house action button is tapped
constexpr int kStoneSound = 9;   // stone grinding; started only when not already playing

inline void playSound(int id) {
  if (kf::alive(roomScr::instance)) roomScr::instance->playSound(id);
}
// Stops the stone grinding.
inline void stopStone() {
  if (kf::alive(roomScr::instance)) roomScr::instance->stopSound(0);
}

}  // namespace props
