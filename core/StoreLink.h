// Where every rate button sends the player: the menu's share page and both closing scenes. On a
// phone that is the game's page in the store (the path, its key and the application id are the
// store's and ours; only the host was ours to choose). On a desktop, where the store means
// nothing, it is the game's own page, set when the game is built (the CMake option
// KF_GAME_PAGE).
#pragma once

inline constexpr const char* kStoreListing =
    "https://play.google.com/store/apps/details?id=ru.ovenmoth.kettlefern3";

// The desktop's: KF_GAME_PAGE as the build was configured.
const char* gamePage();

// The address for this machine: the store on a phone, gamePage() on a desktop (MyConst::desktop).
const char* rateAddress();

// Through the device's web-link service: a browser or the store app on a device, one log line in
// a headless run.
void openStoreListing();
