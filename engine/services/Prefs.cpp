/*
 * Holds integer settings in a map and mirrors them to one JSON file. The constructor loads the
 * file once; after that reads come from values_, and the changing methods end in save(), which
 * writes the whole map. load() leaves two marks for save(): readOnly_ forbids writing, and
 * keepDamaged_ makes it store the damaged text first.
 */
#include "engine/services/Prefs.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/SafeFile.h"

namespace kf {

namespace fs = std::filesystem;

namespace {

// A whole number that fits the keys' 32 bits.
bool asInt(const nlohmann::json& v, int& out) {
  constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // The unsigned case comes first because a huge value read as int64_t would wrap:
  // 18446744073709551615 would turn into -1 and pass. A number such as 3.0 is a float to the
  // parser and is refused.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > uint64_t(hi)) return false;
    out = int(u);
    return true;
  }
  if (!v.is_number_integer()) return false;
  int64_t i = v.get<int64_t>();
  if (i < lo || i > hi) return false;
  out = int(i);
  return true;
}

}  // namespace

// A variable that is set but empty counts as not set.
std::string Prefs::defaultFolder(const std::string& name) {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/" + name;
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/" + name;
  return "." + name;
}

Prefs::Prefs(std::string folder) : folder_(std::move(folder)) {
  // file_ stays empty too, which is how save() knows to write nothing.
  if (folder_.empty()) return;
  file_ = folder_ + "/prefs.json";
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) log::warn("cannot create the data folder " + folder_ + ": " + ec.message());
  load();
}

void Prefs::load() {
  std::string text, why;
  switch (safefile::readRegular(file_, kMaxFileSize, text, why)) {
    case safefile::Read::Missing:
      safefile::removeLeftovers(file_);
      return;  // nothing stored yet
    case safefile::Read::Refused:
      readOnly_ = true;
      log::warn("cannot read the saved settings " + file_ + " (" + why +
                "); playing with the defaults, and nothing is saved until it can be read");
      return;
    case safefile::Read::Ok:
      break;
  }
  // Whatever a write that was cut off left behind is of no use.
  safefile::removeLeftovers(file_);
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("not an object");
  } catch (const std::exception& e) {
    // The text is held in memory and reaches the .bad file at the first save; a run that changes
    // nothing leaves the file as it is.
    keepDamaged_ = true;
    damaged_ = std::move(text);
    log::warn("the saved settings in " + file_ + " are damaged (" + e.what() +
              "); using the defaults, the damaged file is kept as " + file_ + ".bad");
    return;
  }
  std::string bad;
  for (auto it = j.begin(); it != j.end(); ++it) {
    int v = 0;
    if (asInt(it.value(), v))
      values_[it.key()] = v;
    else
      bad += (bad.empty() ? "" : ", ") + it.key();
  }
  if (!bad.empty()) {
    keepDamaged_ = true;
    damaged_ = std::move(text);
    log::warn("the saved settings in " + file_ + " hold bad values (" + bad +
              ": not a whole number); those take their defaults, the damaged file is kept as " +
              file_ + ".bad");
  }
}

int Prefs::getInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  return it == values_.end() ? def : it->second;
}

bool Prefs::has(const std::string& key) const { return values_.count(key) > 0; }

void Prefs::setInt(const std::string& key, int value) {
  values_[key] = value;
  save();
}

void Prefs::set(const std::vector<std::pair<std::string, int>>& values) {
  for (const auto& [k, v] : values) values_[k] = v;
  save();
}

void Prefs::remove(const std::string& key) {
  // Removing a key that is not there costs no write.
  if (values_.erase(key)) save();
}

// A failed write leaves values_ as they are, so the next save tries them all again. writes_ goes
// up even without a file, but not when readOnly_ is set.
void Prefs::save() {
  if (readOnly_) return;
  ++writes_;
  if (file_.empty()) return;
  std::string why;
  if (keepDamaged_) {
    // The damaged file may still hold what a person can mend; it goes only
    // once it is kept.
    if (!safefile::replace(file_ + ".bad", damaged_, true, why)) {
      log::warn("settings not saved: the damaged " + file_ + " could not be kept (" + why + ")");
      return;
    }
    // Cleared only after the copy succeeded: a failure is tried again at the next save, and later
    // saves do not overwrite the .bad file.
    keepDamaged_ = false;
    damaged_.clear();
  }
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  if (!safefile::replace(file_, j.dump(1) + "\n", true, why))
    log::warn("cannot save settings to " + file_ + ": " + why);
}

}  // namespace kf
