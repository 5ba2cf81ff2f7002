#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/sdl/DeviceTricks.h"
#include "engine/runtime/Engine.h"

namespace kf {
namespace {

TEST(DeviceTricks, TheSystemLanguageIsChosenAsGettextChoosesIt) {
  struct Case {
    const char *language, *lcAll, *lcMessages, *lang, *expect;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "ru_RU.UTF-8", "ru"},
      {"ru:en_GB:en", nullptr, nullptr, "en_US.UTF-8", "ru"},  // LANGUAGE first
      {"C:uk_UA", nullptr, nullptr, "en_US.UTF-8", "uk"},      // its first entry naming one
      {"", "de_DE@euro", "fr_FR", "en_US", "de"},              // then LC_ALL
      {nullptr, nullptr, "fr_FR", "en_US", "fr"},              // then LC_MESSAGES
      {nullptr, "C", nullptr, "ru_RU.UTF-8", "en"},            // C means untranslated
      {"ru", "C.UTF-8", nullptr, "ru_UA.UTF-8", "en"},         // ... whatever LANGUAGE says
      {nullptr, nullptr, "POSIX", nullptr, "en"},
      {"ru", nullptr, nullptr, nullptr, "en"},   // no locale at all is C's
      {nullptr, nullptr, nullptr, nullptr, ""},  // nothing said: the platform decides
      {"", "", "", "", ""},
      {nullptr, nullptr, nullptr, "uk", "uk"},
  };
  for (auto& c : cases)
    EXPECT_EQ(languageFromEnvironment(c.language, c.lcAll, c.lcMessages, c.lang), c.expect)
        << (c.lang ? c.lang : "-");
}

TEST(DeviceTricks, OnlyPlainWebAddressesReachTheBrowser) {
  for (const char* ok : {"https://example.org/store/apps/details?id=a.b.c", "http://example.org"})
    EXPECT_TRUE(isWebAddress(ok)) << ok;
  for (const char* bad : {"file:///etc/passwd", "--help", "https://a.org/ x", "https://a.org/\nx",
                          "javascript:alert(1)", ""})
    EXPECT_FALSE(isWebAddress(bad)) << bad;
}

// A headless run starts no browser: the request is the log's line alone.
TEST(DeviceTricks, HeadlessRunsOnlyLogTheLink) {
  Engine e;
  DeviceTricks tricks(true);
  tricks.opener = "/nonexistent/opener-that-must-not-run";
  tricks.attach(e, "en");
  std::vector<std::string> lines;
  log::setSink([&](log::Level, const std::string& s) { lines.push_back(s); });
  EXPECT_TRUE(e.device.openUrl("https://example.org/store/apps/details?id=a.b"));
  log::setSink(nullptr);
  EXPECT_TRUE(tricks.launcher().children().empty());
  EXPECT_EQ(lines,
            std::vector<std::string>{"open url https://example.org/store/apps/details?id=a.b"});
}

TEST(DeviceTricks, TheSimulatedDeviceFeelsGravityLikeAPhone) {
  struct Case {
    float roll, pitch;
    Vec3 expect;
  };
  const Case cases[] = {
      {0, 0, {0, -1, 0}},    // upright in landscape
      {90, 0, {1, 0, 0}},    // rolled right: gravity to the right side
      {-90, 0, {-1, 0, 0}},  // rolled left
      {180, 0, {0, 1, 0}},   // upside down
      {0, 90, {0, 0, -1}},   // laid flat, screen up
  };
  for (auto& c : cases) {
    Vec3 a = tiltAcceleration(c.roll, c.pitch);
    EXPECT_NEAR(a.x, c.expect.x, 1e-5) << c.roll << " " << c.pitch;
    EXPECT_NEAR(a.y, c.expect.y, 1e-5) << c.roll << " " << c.pitch;
    EXPECT_NEAR(a.z, c.expect.z, 1e-5) << c.roll << " " << c.pitch;
  }
}

// Children of this process that have ended and were never collected.
int zombies() {
  int n = 0;
  const std::string me = std::to_string(::getpid());
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(e.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    std::string ppid;
    std::istringstream rest(stat.substr(close + 1));
    rest >> state >> ppid;
    n += ppid == me && state == 'Z';
  }
  return n;
}

// Each Rate tap starts the opener; once it ends, a later frame collects it, so none is left a
// zombie, and a child the launcher did not start is left to its own parent code.
TEST(DeviceTricks, EveryOpenerIsCollectedOnALaterFrameAndNoOtherChild) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("kf-opener-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto opener = dir / "fake-opener", opened = dir / "opened.txt";
  std::ofstream(opener)
      << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\n";
  ::chmod(opener.c_str(), 0755);

  pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) ::_exit(7);
  // Wait for it to have ended, leaving it to be collected: on a busy machine it may not have yet.
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, id_t(other), &info, WEXITED | WNOWAIT), 0);

  Engine e;
  DeviceTricks tricks(false);
  tricks.opener = opener.string();
  tricks.attach(e, "en");
  const std::string url = "https://example.org/?q=1;echo$(id)";
  for (int i = 0; i < 5; ++i) e.device.openUrl(url);
  EXPECT_EQ(tricks.launcher().children().size(), 5u);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!tricks.launcher().children().empty() && std::chrono::steady_clock::now() < until) {
    tricks.frame(e, 1.0f / 60, {0, 0}, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(tricks.launcher().children().empty());
  EXPECT_EQ(zombies(), 1) << "only the other child, which its own code collects";

  int status = 0;
  ASSERT_EQ(::waitpid(other, &status, 0), other) << "the other child was not the launcher's";
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(zombies(), 0);

  std::ifstream in(opened);
  std::string lines((std::istreambuf_iterator<char>(in)), {}), want;
  for (int i = 0; i < 5; ++i) want += "1|" + url + "\n";
  EXPECT_EQ(lines, want) << "the address is one argument, read by no shell";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kf
