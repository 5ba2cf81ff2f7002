// The words of the page's own overlays: the F1 help saying how the phone's gestures are made
// in a browser (web/WebTexts.cpp), in the game's order of languages (0 English, 1 Russian).
#pragma once

#include <vector>

#include "engine/platform/sdl/DeviceTricks.h"

std::vector<kf::TrickTexts> webTrickTexts();
