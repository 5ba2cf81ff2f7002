// The player's volume and window settings beside the sound and music toggles: how loud music and
// sound effects are (0 to 100, kept as "musicVolume" and "soundVolume"), and on a desktop whether
// the window is full screen ("fullscreen"; F11 changes the same setting). A volume of 0 is quiet,
// not off: only the toggles say off, and a toggle switched on plays at the volume set.
//
// Music is every clip named sounds/music_*.json; every other clip is a sound effect.
#pragma once

#include <string>

namespace settings {

inline constexpr int kVolumeStep = 10;

bool isMusicClip(const std::string& clip);

// Reads the volumes from the store into MyConst and hands the engine the gain they make; tells
// the device to keep the full-screen setting in the store whenever it changes. Run at boot.
void load();

// Sets a volume (held within 0 to 100), stores it and makes playing sources take it.
void setMusicVolume(int v);
void setSoundVolume(int v);

// The device's full screen, and the change of it (nothing changes in a window that keeps its
// shape).
bool fullscreen();
void setFullscreen(bool on);

}  // namespace settings
