// The slide of the pause panels (the story's and the levels'): shown, a panel comes down from its
// place above the screen; resumed, it goes back up. The slide counts frames, so it moves while
// time stands still.
#pragma once

#include "engine/core/Object.h"

// One frame of `panel`'s slide, `speed` interface units a frame: down to `rest` - `drop` while
// `in`, back up to `rest` while `out`, each cleared on arrival. True in the frame the panel is
// back at rest.
bool slidePanel(kf::Object* panel, float rest, float drop, float speed, bool& in, bool& out);
