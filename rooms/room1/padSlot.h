// The pad's empty arrow slots in the first room. An arrow piece that is dragged within kSnap of
// its button's slot goes in: the piece leaves the room, the button is back on the pad, the
// chapter is solved and the piece's own sound plays. The pad is part of the screen overlay, so a
// slot is found in the world through the story camera.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"

class RoomUI;

namespace padSlot {

constexpr float kSnap = 0.6f;  // this close to the slot, a piece goes in

using Button = kf::Object* RoomUI::*;  // &RoomUI::b_left or &RoomUI::b_right

// The world point of `button`'s place on the pad; the origin while there is no pad.
kf::Vec3 where(Button button);

// `p` moved in so that the whole of `piece` (its sprite) stays on screen: a piece let go of at an
// edge must not end up out of sight, out of reach of the finger.
kf::Vec3 onScreen(kf::Vec3 p, const kf::Object* piece);

// `piece`, dragged to `at`, goes into the slot at `slot` when close enough; true when it did.
// `at` is where the finger holds it, before onScreen: on a screen wider than the rooms the pad
// stands in the bars beside them, where the finger reaches the slot and the piece cannot. The
// slot is read again at each move (the pad follows the window's shape).
bool drop(kf::Object* piece, kf::Vec3 at, kf::Vec3 slot, Button button, kf::AudioSource* sound);

}  // namespace padSlot

// The world point under an interface control, through the story camera.
kf::Vec3 worldOfControl(const kf::Object* control);
