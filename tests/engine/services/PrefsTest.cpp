// The persisted keys must survive anything a crash can leave on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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
#include <thread>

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
  // The folder's files besides prefs.json (and prefs.json.bad, and the lock).
  std::set<std::string> others() {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) {
      std::string n = e.path().filename().string();
      if (n != "prefs.json" && n != "prefs.json.bad" && n != "prefs.lock") names.insert(n);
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
  int n = 0;
  for (const char* text : damaged) {
    warnings = 0;
    writeRaw(text);
    Prefs p(dir.string());
    EXPECT_EQ(p.getInt("progress", 0), 0) << text;
    EXPECT_EQ(warnings, 1) << text;
    // The next write replaces the damaged file with a good one, and keeps the damaged one (each
    // beside the ones kept before).
    p.setInt("progress", 3);
    EXPECT_EQ(Prefs(dir.string()).getInt("progress", 0), 3);
    const std::string kept = n++ ? "prefs.json.bad." + std::to_string(n) : "prefs.json.bad";
    EXPECT_EQ(readFile(dir / kept), text);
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
      // Past any floating type: the parser alone would refuse the whole file.
      R"({"level": 4, "progress": 1e400, "sound": 0})",
      R"({"level": 4, "progress": -1e400, "sound": 0})",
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
    p.flush();
    EXPECT_EQ(readFile(dir / "prefs.json.bad"), text);
    p.setInt("music", 1);  // the copy is made once: a second write leaves it as it is
    p.flush();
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

// The caller never waits for the disk: on a disk that takes 20 ms a write, no change of the keys
// takes 1 ms, and what reaches the disk is whole states, in order, the last one last.
TEST_F(PrefsTest, WritesHappenBesideTheCallerInOrder) {
  Prefs::setWriteDelayForTests([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
  double slowest = 0;
  int overOneMs = 0;
  {
    Prefs p(dir.string());
    for (int i = 0; i < 200; ++i) {
      for (int k = 0; k < 50; ++k) p.setInt("filler" + std::to_string(k), k);
      const auto t0 = std::chrono::steady_clock::now();
      p.set({{"a", i}, {"b", -i}});
      const double took =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      slowest = std::max(slowest, took);
      overOneMs += took > 0.001;
    }
    EXPECT_EQ(Prefs(dir.string()).getInt("a", -1), 199) << "another Prefs reads what was set";
  }
  Prefs::setWriteDelayForTests(nullptr);
  // A loaded machine may take the thread away now and then; a write would take 20 ms every time.
  EXPECT_LE(overOneMs, 2);
  EXPECT_LT(slowest, 0.01);
  Prefs again(dir.string());
  EXPECT_EQ(again.getInt("a", -1), 199);
  EXPECT_EQ(again.getInt("b", -1), -199);
  EXPECT_EQ(others(), std::set<std::string>{});
  EXPECT_EQ(warnings, 0);
}

// A write never makes what the next start would refuse: a save grown past the limit keeps the file
// on disk as it was, with one warning naming the limit.
TEST_F(PrefsTest, TheWriterNeverWritesWhatTheReaderRefuses) {
  // 60,000 keys read fine as they stand; written out one to a line they would pass the limit.
  std::string text = "{";
  for (int i = 0; i < 60000; ++i)
    text += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\":" + std::to_string(i);
  text += "}";
  ASSERT_LT(text.size(), Prefs::kMaxFileSize);
  writeRaw(text);
  std::string said;
  log::setSink([&](log::Level l, const std::string& line) {
    if (l == log::Level::Warn) ++warnings, said = line;
  });
  {
    Prefs p(dir.string());
    EXPECT_EQ(p.getInt("k59999", 0), 59999);
    p.setInt("progress", 3);
    p.setInt("progress", 4);
    p.flush();
    EXPECT_EQ(warnings, 1) << "one warning, not one a write";
    EXPECT_NE(said.find(std::to_string(Prefs::kMaxFileSize) + " bytes a save may hold"),
              std::string::npos)
        << said;
  }
  EXPECT_EQ(readFile(dir / "prefs.json"), text) << "the save on disk stays as it was";
  Prefs again(dir.string());
  EXPECT_TRUE(again.saving());
  EXPECT_EQ(again.getInt("k0", -1), 0);
}

// Keys given twice: one warning, the last value of each; the file is not damaged.
TEST_F(PrefsTest, AKeyGivenTwiceWarnsOnceAndKeepsItsLastValue) {
  writeRaw(R"({"a": 1, "b": 2, "a": 3, "b": 4, "a": 5, "c": 6})");
  Prefs p(dir.string());
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(p.getInt("a", 0), 5);
  EXPECT_EQ(p.getInt("b", 0), 4);
  EXPECT_EQ(p.getInt("c", 0), 6);
  p.setInt("c", 7);
  p.flush();
  EXPECT_FALSE(fs::exists(dir / "prefs.json.bad"));
  Prefs again(dir.string());
  EXPECT_EQ(warnings, 1) << "the written file gives each key once";
}

// Each damaged save is kept, the first never written over, at most kMaxDamagedKept of them.
TEST_F(PrefsTest, EveryDamagedSaveIsKeptUpToTheBound) {
  const int n = Prefs::kMaxDamagedKept + 3;
  for (int i = 0; i < n; ++i) {
    writeRaw("{\"progress\": damaged " + std::to_string(i));
    Prefs p(dir.string());
    p.setInt("progress", i);
    p.flush();
  }
  EXPECT_EQ(readFile(dir / "prefs.json.bad"), "{\"progress\": damaged 0");
  int kept = 0;
  for (auto& e : fs::directory_iterator(dir))
    kept += e.path().filename().string().rfind("prefs.json.bad", 0) == 0;
  EXPECT_EQ(kept, Prefs::kMaxDamagedKept);
  std::set<std::string> texts;
  for (int i = 2; i <= Prefs::kMaxDamagedKept; ++i)
    texts.insert(readFile(dir / ("prefs.json.bad." + std::to_string(i))));
  EXPECT_EQ(texts.count("{\"progress\": damaged " + std::to_string(n - 1)), 1u)
      << "the newest is kept";
}

TEST_F(PrefsTest, AWriteKeepsTheFilesMode) {
  {
    Prefs p(dir.string());
    p.setInt("progress", 1);
  }
  ASSERT_EQ(::chmod((dir / "prefs.json").c_str(), 0440), 0);
  {
    Prefs p(dir.string());
    p.setInt("progress", 2);
  }
  struct stat st {};
  ASSERT_EQ(::stat((dir / "prefs.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0440u);
  ::chmod((dir / "prefs.json").c_str(), 0644);
  EXPECT_EQ(Prefs(dir.string()).getInt("progress", 0), 2);
}

// Two copies of the program on one data folder, as two processes: the first owns it and writes on
// undisturbed while the second starts again and again; each start of the second reads the save,
// says it plays without saving, writes nothing and removes none of the first's temporary files.
// Once the first is gone, the next start owns the folder.
TEST_F(PrefsTest, ASecondCopyOnTheFolderNeitherLosesNorBreaksTheFirstsWrites) {
  fs::create_directories(dir);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  constexpr int kWrites = 400;
  pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    int warned = 0;
    log::setSink([&](log::Level l, const std::string&) { warned += l != log::Level::Debug; });
    Prefs p(dir.string());
    p.set({{"progress", 15}, {"story", 1}});
    p.flush();
    char c = 1;
    if (::write(ready[1], &c, 1) != 1) ::_exit(20);
    for (int i = 0; i < kWrites; ++i) {
      p.setInt("progress", 15 + i);
      p.flush();
    }
    p.setInt("done", 1);
    p.flush();
    ::_exit(!p.saving() ? 11 : warned ? 12 : 0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  pid_t second = ::fork();
  ASSERT_GE(second, 0);
  if (second == 0) {
    int warned = 0;
    log::setSink([&](log::Level l, const std::string&) { warned += l == log::Level::Warn; });
    for (int start = 0; start < 200; ++start) {
      Prefs p(dir.string());
      if (p.getInt("done", 0)) break;  // the first is through
      if (p.saving() || !p.lockedOut()) ::_exit(13);
      if (p.getInt("progress", 0) < 15) ::_exit(14);
      p.setInt("sound", 0);
      p.set({{"progress", 0}, {"story", 0}});
    }
    ::_exit(warned == 0 ? 15 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(second, &status, 0), second);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "13: the second saves, 14: it read no save, 15: it said nothing: " << status;
  ASSERT_EQ(::waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "11: the first stopped saving, 12: one of its writes failed: " << status;
  for (int fd : {ready[0], ready[1]}) ::close(fd);
  Prefs after(dir.string());
  EXPECT_TRUE(after.saving()) << "the folder is free once the first is gone";
  EXPECT_EQ(after.getInt("progress", 0), 15 + kWrites - 1);
  EXPECT_EQ(after.getInt("story", 0), 1);
  EXPECT_FALSE(after.has("sound")) << "the second copy wrote nothing";
  EXPECT_EQ(others(), std::set<std::string>{});
}

// The data folder follows the XDG rules, with the program's folder name given by the program.
TEST(PrefsFolder, FollowsXdgThenHomeAbsolutePathsOnly) {
  struct Case {
    const char *xdg, *home, *want;
  };
  const Case cases[] = {
      {"/x/data", "/home/u", "/x/data/app"},
      {"", "/home/u", "/home/u/.local/share/app"},
      {nullptr, "/home/u", "/home/u/.local/share/app"},
      // Only absolute paths count; with none there is nowhere to save (never the working folder).
      {"data", "/home/u", "/home/u/.local/share/app"},
      {"./x", nullptr, ""},
      {nullptr, "home/u", ""},
      {nullptr, nullptr, ""},
      {"", "", ""},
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
