// The persisted keys must survive anything a crash can leave on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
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
  std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The folder's files besides prefs.json (and prefs.json.bad).
  std::set<std::string> others() {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) {
      std::string n = e.path().filename().string();
      if (n != "prefs.json" && n != "prefs.json.bad") names.insert(n);
    }
    return names;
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
  EXPECT_EQ(others(), std::set<std::string>{}) << "no temporary file is left behind";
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
    // The next write replaces the damaged file with a good one, and keeps the damaged one.
    p.setInt("progress", 3);
    EXPECT_EQ(Prefs(dir.string()).getInt("progress", 0), 3);
    EXPECT_EQ(readFile(dir / "prefs.json.bad"), text);
  }
}

// One key of the wrong kind costs that key only: the rest of the save stays, and the damaged file
// is kept once, as it was, before anything is written over it.
TEST_F(PrefsTest, ABadKeyTakesItsDefaultAndTheOthersStay) {
  const char* bad[] = {
      R"({"level": 4, "progress": "five", "sound": 0})",
      R"({"level": 4, "progress": 5.5, "sound": 0})",
      R"({"level": 4, "progress": 99999999999, "sound": 0})",
      R"({"level": 4, "progress": -2147483649, "sound": 0})",
      R"({"level": 4, "progress": [5], "sound": 0})",
      R"({"level": 4, "progress": null, "sound": 0})",
      R"({"level": 4, "progress": true, "sound": 0})",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    fs::remove_all(dir);
    warnings = 0;
    writeRaw(text);
    Prefs p(dir.string());
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(p.getInt("level", 1), 4);
    EXPECT_EQ(p.getInt("sound", 1), 0);
    EXPECT_FALSE(p.has("progress"));
    EXPECT_FALSE(fs::exists(dir / "prefs.json.bad")) << "kept only when something is written";

    p.setInt("music", 0);
    EXPECT_EQ(readFile(dir / "prefs.json.bad"), text);
    p.setInt("music", 1);  // the copy is made once: a second write leaves it as it is
    EXPECT_EQ(readFile(dir / "prefs.json.bad"), text);
    Prefs again(dir.string());
    EXPECT_EQ(again.getInt("level", 1), 4);
    EXPECT_EQ(again.getInt("music", 0), 1);
    EXPECT_EQ(warnings, 1) << "the mended file loads cleanly";
  }
  // The extremes of 32 bits are whole numbers like any other.
  fs::remove_all(dir);
  writeRaw(R"({"a": 2147483647, "b": -2147483648})");
  Prefs p(dir.string());
  EXPECT_EQ(p.getInt("a", 0), 2147483647);
  EXPECT_EQ(p.getInt("b", 0), -2147483647 - 1);
}

TEST_F(PrefsTest, SeveralKeysChangeInOneWrite) {
  Prefs p(dir.string());
  p.setInt("progress", 12);
  const int before = p.writes();
  p.set({{"progress", 0}, {"fire", 0}, {"level", 1}});
  EXPECT_EQ(p.writes(), before + 1);
  Prefs again(dir.string());
  EXPECT_EQ(again.getInt("progress", -1), 0);
  EXPECT_EQ(again.getInt("fire", -1), 0);
  EXPECT_EQ(again.getInt("level", -1), 1);
}

// A prefs.json that is there but cannot be read holds the player's save all the same: it is never
// written over. The game plays with the defaults and says so once. Nothing of these may hang.
TEST_F(PrefsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.json", victim = dir / "elsewhere.json";
  struct Case {
    const char* what;
    std::function<bool()> plant;  // false: this machine cannot make it
    std::function<bool()> unchanged;
  };
  auto isDir = [&] { return fs::is_directory(fs::symlink_status(file)); };
  auto isFifo = [&] { return fs::is_fifo(fs::symlink_status(file)); };
  auto isLinkTo = [&](const fs::path& to) {
    return [&, to] {
      std::error_code ec;
      return fs::is_symlink(fs::symlink_status(file)) && fs::read_symlink(file, ec) == to;
    };
  };
  const std::string big(Prefs::kMaxFileSize + 1, ' ');
  const Case cases[] = {
      {"a folder", [&] { return fs::create_directory(file); }, isDir},
      {"a pipe", [&] { return ::mkfifo(file.c_str(), 0644) == 0; }, isFifo},
      {"a link to /dev/zero", [&] { return ::symlink("/dev/zero", file.c_str()) == 0; },
       isLinkTo("/dev/zero")},
      {"a link to another file",
       [&] {
         std::ofstream(victim) << R"({"progress": 9})";
         return ::symlink(victim.c_str(), file.c_str()) == 0;
       },
       [&] { return isLinkTo(victim)() && readFile(victim) == R"({"progress": 9})"; }},
      {"a device", [&] { return ::mknod(file.c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0; },
       [&] { return fs::is_character_file(fs::symlink_status(file)); }},
      {"larger than the limit",
       [&] {
         std::ofstream(file) << big;
         return true;
       },
       [&] { return fs::file_size(file) == big.size(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file);
    fs::remove(victim);
    if (!c.plant()) {
      std::printf("skipped %s: %s\n", c.what, std::strerror(errno));
      continue;
    }
    warnings = 0;
    Prefs p(dir.string());
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(p.saving());
    EXPECT_EQ(p.getInt("progress", 0), 0);
    p.setInt("progress", 3);
    p.set({{"level", 2}, {"story", 1}});
    EXPECT_EQ(p.getInt("progress", 0), 3) << "the game plays on with what it has in memory";
    EXPECT_TRUE(c.unchanged());
    EXPECT_EQ(others(), (fs::exists(victim) ? std::set<std::string>{"elsewhere.json"}
                                            : std::set<std::string>{}));
    EXPECT_FALSE(fs::exists(dir / "prefs.json.bad"));
    EXPECT_EQ(warnings, 1) << "one warning, not one a write";
  }
}

// The same for a file the player may not read (mode 000). Root reads anything, so as root the
// check runs in a child that has become nobody.
TEST_F(PrefsTest, AFileWithoutReadPermissionIsNeverWrittenOver) {
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.json";
  const std::string saved = R"({"progress": 21})";
  std::ofstream(file) << saved;
  ::chmod(file.c_str(), 0);
  ::chmod(dir.c_str(), 0777);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    int childWarnings = 0;
    log::setSink([&](log::Level l, const std::string&) { childWarnings += l == log::Level::Warn; });
    Prefs p(dir.string());
    p.setInt("progress", 0);
    int rc = childWarnings != 1 ? 11 : p.saving() ? 12 : p.getInt("progress", -1) != 0 ? 13 : 0;
    ::_exit(rc);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 10) GTEST_SKIP() << "cannot become nobody here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "11: not one warning, 12: still saving, 13: not in memory";
  ::chmod(file.c_str(), 0644);
  EXPECT_EQ(readFile(file), saved);
  EXPECT_EQ(others(), std::set<std::string>{});
}

// The temporary file is made new, with a name of its own: whatever was planted at the old fixed
// name (a link to a file to overwrite, a pipe that would block) is never opened, and the leftovers
// of writes cut off by a crash are cleared on the next start.
TEST_F(PrefsTest, WhatLiesAtTheTemporaryNameIsNeverOpened) {
  fs::create_directories(dir);
  const fs::path victim = dir / "victim.txt";
  std::ofstream(victim) << "precious";
  ASSERT_EQ(::symlink(victim.c_str(), (dir / "prefs.json.tmp").c_str()), 0);
  {
    Prefs p(dir.string());
    p.setInt("progress", 5);
  }
  EXPECT_EQ(readFile(victim), "precious");
  EXPECT_EQ(Prefs(dir.string()).getInt("progress", 0), 5);

  fs::remove(victim);
  ASSERT_EQ(::mkfifo((dir / "prefs.json.tmp").c_str(), 0644), 0);
  std::ofstream(dir / "prefs.json.tmp.a1b2c3") << "{\"progress\": 9";  // a write cut off
  std::ofstream(dir / "prefs.json.tmp.keepme7") << "not ours";
  std::ofstream(dir / "other.txt") << "not ours";
  Prefs p(dir.string());
  EXPECT_EQ(p.getInt("progress", 0), 5);
  p.setInt("progress", 6);
  EXPECT_EQ(Prefs(dir.string()).getInt("progress", 0), 6);
  EXPECT_EQ(others(), (std::set<std::string>{"other.txt", "prefs.json.tmp.keepme7"}));
  EXPECT_EQ(warnings, 0);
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
