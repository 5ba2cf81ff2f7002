// The texts the desktop frontend hands the engine's SDL backend: the window's
// title and what the overlays say (see app/DesktopTexts.cpp).
#pragma once

#include <vector>

#include "engine/platform/sdl/DeviceTricks.h"

inline constexpr const char* kWindowTitle = "Kettlefern";
// The desktop entry's id (dist/), which the window's class and application id name.
inline constexpr const char* kDesktopId = "ru.ovenmoth.kettlefern";
// The folder under the user's data folder that holds the saves.
inline constexpr const char* kDataFolderName = "kettlefern";

std::vector<kf::TrickTexts> desktopTrickTexts();
