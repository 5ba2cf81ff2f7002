// What play scripts read of the game: table entries and persisted keys with the game's defaults.
#include <gtest/gtest.h>

#include "boot/ScriptValues.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"

namespace {

TEST(ScriptValues, EntriesAndKeysReadAsTheGameReadsThem) {
  kf::Engine engine;
  // The table is static, so entries filled by another test could otherwise satisfy the cases
  // below.
  for (auto& s : LocScr::text) s.clear();
  LocScr::setLaguage(0);
  // The one key stored here; the other pref cases must come back with their defaults.
  engine.prefs.setInt("progress", 12);

  struct Case {
    const char* name;
    kf::Value want;
  };
  // An empty entry is still a known name: the call succeeds and gives "". Whole-number keys come
  // back as doubles.
  const Case cases[] = {
      {"text.0", std::string("START")},
      {"text.85", std::string()},
      {"help.44", std::string("Press I in IQ")},
      {"help.39", std::string()},
      {"pref.level", 1.0},
      {"pref.isLight", -1.0},
      {"pref.lang", -1.0},
      {"pref.progress", 12.0},
  };
  for (const Case& c : cases) {
    kf::Value v;
    ASSERT_TRUE(gameScriptValue(c.name, v)) << c.name;
    EXPECT_EQ(v, c.want) << c.name;
  }

  // Refused: indices out of range, missing or with trailing characters, and names that only begin
  // like a known one.
  for (const char* name :
       {"text.100", "text.-1", "text.", "text.3x", "help.1e1", "pref.levels", "textx.1", "sound"}) {
    kf::Value v;
    EXPECT_FALSE(gameScriptValue(name, v)) << name;
  }
}

}  // namespace
