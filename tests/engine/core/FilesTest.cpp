// A file the game cannot read says what stands at its name and why: a person
// mends a folder or a permission only when told which.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Files.h"

namespace fs = std::filesystem;
using kf::readRegularFile;

TEST(Files, AFileThatCannotBeReadSaysWhatItIsAndWhy) {
  const fs::path dir = fs::temp_directory_path() / ("kf-files-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  std::ofstream(dir / "plain.json") << "{}";
  struct Case {
    std::string path, why;
  };
  const Case cases[] = {
      {(dir / "missing.json").string(), "no file " + (dir / "missing.json").string()},
      {(dir / "folder").string(), (dir / "folder").string() + " is a folder, not a file"},
      {(dir / "pipe").string(), (dir / "pipe").string() + " is a pipe (FIFO), not a file"},
      {"/dev/zero", "/dev/zero is a device, not a file"},
      {(dir / "plain.json/x").string(),
       "cannot reach " + (dir / "plain.json/x").string() + ": Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string out, why;
    EXPECT_FALSE(readRegularFile(c.path, 1024, out, why));
    EXPECT_EQ(why, c.why);
  }
  std::string out, why;
  EXPECT_TRUE(readRegularFile((dir / "plain.json").string(), 1024, out, why)) << why;
  EXPECT_EQ(out, "{}");

  // A folder that may not be entered is not "no file" (root enters anything: the check runs as
  // nobody in a child).
  fs::create_directories(dir / "locked");
  std::ofstream(dir / "locked" / "a.json") << "{}";
  ::chmod((dir / "locked").c_str(), 0);
  ::chmod(dir.c_str(), 0755);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    std::string o, w;
    const std::string p = (dir / "locked" / "a.json").string();
    ::_exit(!readRegularFile(p, 1024, o, w) && w == "cannot reach " + p + ": Permission denied"
                ? 0
                : 11);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ::chmod((dir / "locked").c_str(), 0755);
  fs::remove_all(dir);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 10) GTEST_SKIP() << "cannot become nobody here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the reason is not the permission";
}
