// The persisted keys of the whole game, with the default every read passes. Keeping the names and
// defaults in one place means no two readers of a key can disagree on what "never written" means.
#pragma once

#include <string_view>

namespace Keys {

inline constexpr const char* progress = "progress";  // story chapter, default 0
inline constexpr const char* level = "level";        // highest open level, default 1
inline constexpr const char* story = "story";        // 1 once the happy ending is reached
inline constexpr const char* fire = "fire";          // room 5's fire reached the detector
inline constexpr const char* year = "year";          // house room's recorded year, 0 none
inline constexpr const char* isLight = "isLight";    // room 4's brightness puzzle, -1 none
inline constexpr const char* lang = "lang";          // -1: the user never chose a language
inline constexpr const char* sound = "sound";        // default 1
inline constexpr const char* music = "music";        // default 1

// The default of a known key; false for a name the game never stores.
bool defaultOf(std::string_view key, int& out);

}  // namespace Keys

// Reads with the key's own default (0 for a name that is not one of the game's keys).
int readKey(std::string_view key);
int readKey(std::string_view key, int def);
// Goes to the store at once.
void writeKey(std::string_view key, int value);
