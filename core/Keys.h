// The persisted keys of the whole game, with the default every read passes and the range of values
// the game can use. Keeping names, defaults and ranges in one place means no two readers of a key
// can disagree on what "never written" means, and no reader ever sees a value the game could not
// have written: a save is a file the user can edit, so a stored "level" of 2147483647 must not
// reach the `level + 2` that picks its scene.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace Keys {

inline constexpr const char* progress = "progress";  // story chapter 0..35 (36: none), default 0
inline constexpr const char* level = "level";        // highest open level 1..10, default 1
inline constexpr const char* story = "story";        // 1 once the happy ending is reached
inline constexpr const char* fire = "fire";          // room 5's fire reached the detector
inline constexpr const char* year = "year";          // house room's recorded year, 0 none
inline constexpr const char* isLight = "isLight";    // room 4's brightness puzzle, -1 none
inline constexpr const char* lang = "lang";          // -1: the user never chose a language
inline constexpr const char* sound = "sound";        // default 1
inline constexpr const char* music = "music";        // default 1
// The desktop's settings beside them: how loud (0 to 100, default 100, 0 is quiet, not off), full
// screen (0 or 1) and the window's size in the desktop's window units (0: none kept yet).
inline constexpr const char* musicVolume = "musicVolume";
inline constexpr const char* soundVolume = "soundVolume";
inline constexpr const char* fullscreen = "fullscreen";
inline constexpr const char* windowW = "windowW";
inline constexpr const char* windowH = "windowH";

// The default of a known key; false for a name the game never stores.
bool defaultOf(std::string_view key, int& out);

// What a stored value means to the game: within the key's range it is itself. Past the range, a
// count or a setting is held at the nearer end ("level" 2147483647 is the last level open); a state
// that names one of a few cases ("lang", "isLight") is as if never written and reads `def`.
// A name that is not one of the game's keys keeps any value.
int valid(std::string_view key, int value, int def);

}  // namespace Keys

// Reads with the key's own default (0 for a name that is not one of the game's keys), brought into
// the key's range.
int readKey(std::string_view key);
int readKey(std::string_view key, int def);
// Goes to the store at once.
void writeKey(std::string_view key, int value);
// All of them in one write: a kill in the middle never leaves some written and some not.
void writeKeys(const std::vector<std::pair<std::string_view, int>>& values);
