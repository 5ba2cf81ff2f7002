/*
 * The name's prefix picks the source, and the result tells whether out was filled.
 */
#include "boot/ScriptValues.h"

#include <charconv>
#include <string_view>

#include "core/Keys.h"
#include "localisation/LocScr.h"

namespace {
// The number after a prefix, only when the rest of the name is plain digits in range.
bool entryNumber(std::string_view name, std::string_view prefix, int& n) {
  if (!name.starts_with(prefix)) return false;
  name.remove_prefix(prefix.size());
  if (name.empty()) return false;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  // from_chars stops at the first character that is no digit, so "12a" fails the end test; it does
  // accept a minus sign, and n >= 0 turns "-1" down.
  return ec == std::errc() && end == name.data() + name.size() && n >= 0 && n < LocScr::kCount;
}
}  // namespace

bool gameScriptValue(const std::string& name, kf::Value& out) {
  int n = 0;
  if (entryNumber(name, "text.", n)) {
    out = LocScr::getText(n);
    return true;
  }
  if (entryNumber(name, "help.", n)) {
    out = LocScr::getHelpRoom(n);
    return true;
  }
  if (name.starts_with("pref.")) {
    const std::string_view key = std::string_view(name).substr(5);
    int def = 0;
    // Asked first because readKey gives an answer even for a key the game does not know.
    if (!Keys::defaultOf(key, def)) return false;
    out = double(readKey(key, def));
    return true;
  }
  return false;
}
