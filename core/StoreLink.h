// The game's page in the store, where every rate button sends the player: the menu's share page
// and both closing scenes. The path, its key and the application id are the store's and ours;
// only the host was ours to choose.
#pragma once

inline constexpr const char* kStoreListing =
    "https://play.google.com/store/apps/details?id=ru.ovenmoth.kettlefern3";

// Through the device's web-link service: a browser or the store app on a device, one log line in
// a headless run.
void openStoreListing();
