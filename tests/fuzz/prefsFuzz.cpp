// The save reader on any prefs.json a disk may hold. Beyond not crashing, a
// save must never lose or change what it holds: a file of whole numbers is read
// key for key, and whatever was read comes back the same after the next write
// (which must leave a file that reads again).
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Prefs.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

const char* kProbeKey = "fuzz.probe";

[[noreturn]] void lost(const std::string& what) {
  std::printf("prefs fuzz: %s\n", what.c_str());
  std::fflush(stdout);
  std::abort();
}

// What a sound reader must find in the file: every key, when the file is an
// object of whole numbers that fit an int. Anything else may read as damaged;
// `tooBig` gets the keys whose whole number no int holds, which no reader may
// report as if it had read them.
bool wholeNumbers(const std::string& text, std::map<std::string, int>& out,
                  std::vector<std::string>& tooBig) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  bool sound = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& v = it.value();
    bool fits = false;
    if (v.is_number_unsigned()) {
      fits = v.get<std::uint64_t>() <= std::uint64_t(INT_MAX);
      if (!fits) tooBig.push_back(it.key());
    } else if (v.is_number_integer()) {
      auto n = v.get<std::int64_t>();
      fits = n >= INT_MIN && n <= INT_MAX;
      if (!fits) tooBig.push_back(it.key());
    }
    if (fits)
      out[it.key()] = v.get<int>();
    else
      sound = false;
  }
  if (!sound) out.clear();
  return sound;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kf::log::setSink([](kf::log::Level, const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kf::fuzz::FuzzFolder folder("kf-fuzz-prefs");
  std::string text(reinterpret_cast<const char*>(data), size);
  std::error_code ec;
  std::filesystem::remove_all(folder.path, ec);
  folder.write("prefs.json", text);

  std::map<std::string, int> expected;
  std::vector<std::string> tooBig;
  bool sound = wholeNumbers(text, expected, tooBig);
  kf::Prefs prefs(folder.path);
  for (auto& k : tooBig)
    if (prefs.has(k))
      lost("key \"" + k + "\" holds a number beyond an int, yet reads as " +
           std::to_string(prefs.getInt(k, 0)));
  if (sound)
    for (auto& [k, v] : expected)
      if (!prefs.has(k) || prefs.getInt(k, v ^ 1) != v)
        lost("key \"" + k + "\" of a sound file was not read as " + std::to_string(v));

  // The next write keeps whatever was read, and leaves a file that reads.
  prefs.setInt(kProbeKey, 7);
  kf::Prefs again(folder.path);
  if (again.getInt(kProbeKey, 0) != 7) lost("the key just written did not read back");
  for (auto& [k, v] : expected)
    if (prefs.has(k) && (!again.has(k) || again.getInt(k, 0) != prefs.getInt(k, 0)))
      lost("key \"" + k + "\" changed across a write");
  return 0;
}
