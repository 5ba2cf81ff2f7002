// The persisted keys must survive anything a crash can leave on disk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/Prefs.h"

using namespace kf;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("kf-prefs-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    log::setSink([this](log::Level l, const std::string&) {
      if (l == log::Level::Warn) ++warnings;
    });
  }
  void TearDown() override {
    log::setSink(nullptr);
    fs::remove_all(dir);
  }
  void writeRaw(const std::string& text) {
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.json") << text;
  }
  fs::path dir;
  int warnings = 0;
};

TEST_F(PrefsTest, ValuesSurviveARestartAndMissingKeysGiveTheirDefault) {
  {
    Prefs p(dir.string());
    EXPECT_EQ(p.getInt("progress", 0), 0);
    EXPECT_EQ(p.getInt("isLight", -1), -1);
    p.setInt("progress", 7);
    p.setInt("lang", 1);
  }
  Prefs again(dir.string());
  EXPECT_EQ(again.getInt("progress", 0), 7);
  EXPECT_EQ(again.getInt("lang", -1), 1);
  EXPECT_FALSE(again.has("music"));
  EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp")) << "no temporary file is left behind";
  EXPECT_EQ(warnings, 0);
}

TEST_F(PrefsTest, DamagedFilesGiveTheDefaultsWithOneWarning) {
  const char* damaged[] = {
      "{\"progress\": 5, \"lev",  // cut off in the middle of a write
      "\x01\x02 junk \xff",      "[1, 2, 3]", "{\"progress\": \"five\"}", "",
  };
  for (const char* text : damaged) {
    warnings = 0;
    writeRaw(text);
    Prefs p(dir.string());
    EXPECT_EQ(p.getInt("progress", 0), 0) << text;
    EXPECT_EQ(warnings, std::string(text).empty() ? 1 : 1) << text;
    // The next write replaces the damaged file with a good one.
    p.setInt("progress", 3);
    EXPECT_EQ(Prefs(dir.string()).getInt("progress", 0), 3);
  }
}

TEST_F(PrefsTest, AnInterruptedWriteLeavesTheOldValue) {
  {
    Prefs p(dir.string());
    p.setInt("progress", 4);
  }
  // A crash after the temporary file was written but before the rename.
  std::ofstream(dir / "prefs.json.tmp") << "{\"progress\": 9";
  Prefs p(dir.string());
  EXPECT_EQ(p.getInt("progress", 0), 4);
  EXPECT_EQ(warnings, 0);
}

// The data folder follows the XDG rules, with the program's folder name given by the program.
TEST(PrefsFolder, FollowsXdgThenHomeThenTheWorkingFolder) {
  struct Case {
    const char *xdg, *home, *want;
  };
  const Case cases[] = {
      {"/x/data", "/home/u", "/x/data/app"},
      {"", "/home/u", "/home/u/.local/share/app"},
      {nullptr, "/home/u", "/home/u/.local/share/app"},
      {nullptr, nullptr, ".app"},
  };
  auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto put = [](const char* name, const char* v) {
    if (v)
      ::setenv(name, v, 1);
    else
      ::unsetenv(name);
  };
  const std::optional<std::string> xdg = keep("XDG_DATA_HOME"), home = keep("HOME");
  for (const Case& c : cases) {
    put("XDG_DATA_HOME", c.xdg);
    put("HOME", c.home);
    EXPECT_EQ(Prefs::defaultFolder("app"), c.want)
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
        << " HOME=" << (c.home ? c.home : "(unset)");
  }
  put("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
  put("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
