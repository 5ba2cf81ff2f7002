// What the platform provides where a desktop's ways are missing (a browser page, a phone): the
// log's output, the save folder, the language, the opening of links, the running of frames. Each is
// proved here on the desktop build, through the same hook the other platforms use.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/sdl/DeviceTricks.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/runtime/Engine.h"

namespace kf {
namespace {

// Sets an environment variable (nullptr: unsets it) for one test, and puts it back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct SdlLine {
  SDL_LogPriority priority;
  std::string text;
};
std::vector<SdlLine> gSdlLines;

void keepSdlLine(void*, int, SDL_LogPriority priority, const char* text) {
  gSdlLines.push_back({priority, text});
}

// Through SDL's log, every line reaches it at its own priority, the debug lines (when asked for)
// stamped as they are on the standard output; none of them is printed on the standard streams.
TEST(PlatformSeams, TheLogGoesWhereThePlatformSendsIt) {
  SDL_LogOutputFunction oldFn = nullptr;
  void* oldData = nullptr;
  SDL_LogGetOutputFunction(&oldFn, &oldData);
  SDL_LogSetOutputFunction(keepSdlLine, nullptr);
  gSdlLines.clear();
  logThroughSdl();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  log::setVerbose(false);
  log::debug("unseen");
  log::setVerbose(true);
  log::setStamp([] { return std::string("frame 7: "); });
  log::debug("a scene opened");
  log::setStamp(nullptr);
  log::warn("a sound is missing");
  log::error("a scene is broken");
  log::setVerbose(false);
  const std::string out = testing::internal::GetCapturedStdout(),
                    err = testing::internal::GetCapturedStderr();
  log::setOutput(nullptr);
  SDL_LogSetOutputFunction(oldFn, oldData);

  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
  ASSERT_EQ(gSdlLines.size(), 3u);
  EXPECT_EQ(gSdlLines[0].text, "frame 7: a scene opened");
  EXPECT_EQ(gSdlLines[0].priority, SDL_LOG_PRIORITY_INFO);
  EXPECT_EQ(gSdlLines[1].text, "a sound is missing");
  EXPECT_EQ(gSdlLines[1].priority, SDL_LOG_PRIORITY_WARN);
  EXPECT_EQ(gSdlLines[2].text, "a scene is broken");
  EXPECT_EQ(gSdlLines[2].priority, SDL_LOG_PRIORITY_ERROR);

  // Unhooked, the standard streams have them again.
  testing::internal::CaptureStderr();
  log::warn("back on stderr");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: back on stderr\n");
}

char* phoneFolder(const char*, const char* app) {
  return SDL_strdup((std::string("/data/user/0/org.example/files/") + app + "/").c_str());
}
char* relativeFolder(const char*, const char* app) {
  return SDL_strdup((std::string("saves/") + app + "/").c_str());
}
char* noFolder(const char*, const char*) { return nullptr; }

TEST(PlatformSeams, SavesGoToTheDesktopsFolderElseThePlatforms) {
  struct Case {
    const char *xdg, *home;
    char* (*prefPath)(const char*, const char*);
    std::string expect;
  };
  const Case cases[] = {
      {"/x/data", "/home/p", phoneFolder, "/x/data/kf"},                     // the desktop's first
      {nullptr, "/home/p", phoneFolder, "/home/p/.local/share/kf"},          // HOME without XDG
      {nullptr, nullptr, phoneFolder, "/data/user/0/org.example/files/kf"},  // a phone's
      {"data", "home", phoneFolder, ""},  // the desktop's rules refuse relative folders
      {nullptr, "home", phoneFolder, ""},
      {nullptr, nullptr, relativeFolder, ""},  // never a folder below the working one
      {nullptr, nullptr, noFolder, ""},
  };
  for (const Case& c : cases) {
    EnvVar xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(saveFolder("kf", c.prefPath), c.expect)
        << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
  }
}

// The environment's language first, as on the desktop; where it says nothing (a phone, a page
// whose environment is empty) the platform's preferred locales decide.
TEST(PlatformSeams, TheLanguageIsTheEnvironmentsElseThePlatforms) {
  struct Case {
    const char *lang, *locales, *expect;
  };
  const Case cases[] = {
      {nullptr, "ru_RU,en_US", "ru"},  // the platform's first that names a language
      {nullptr, "", "en"},             // none at all
      {"uk_UA.UTF-8", "ru_RU", "uk"},  // the environment's wins
  };
  for (const Case& c : cases) {
    EnvVar language("LANGUAGE", nullptr), all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr),
        lang("LANG", c.lang);
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, c.locales);
    Engine e;
    DeviceTricks tricks(false);
    tricks.attach(e, "");
    EXPECT_EQ(e.device.systemLanguage(), c.expect) << (c.lang ? c.lang : "-") << " " << c.locales;
  }
  SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES);
}

std::vector<std::string> gOpened;
int openHere(const char* url) {
  gOpened.push_back(url);
  return 0;
}
int cannotOpen(const char*) { return SDL_SetError("no browser"); }

// With no program to hand links to, the platform opens them (a new tab, a phone's browser); one
// it cannot open is a warning, and the game plays on.
TEST(PlatformSeams, LinksOpenThroughThePlatformWhereNoProgramDoes) {
  Engine e;
  DeviceTricks tricks(false);
  tricks.opener = "";
  tricks.platformOpener = openHere;
  tricks.attach(e, "en");
  gOpened.clear();
  EXPECT_TRUE(e.device.openUrl("https://example.org/store/apps/details?id=a.b"));
  EXPECT_FALSE(e.device.openUrl("file:///etc/passwd"));
  EXPECT_EQ(gOpened, std::vector<std::string>{"https://example.org/store/apps/details?id=a.b"});
  EXPECT_TRUE(tricks.launcher().children().empty());

  tricks.platformOpener = cannotOpen;
  std::vector<std::pair<log::Level, std::string>> lines;
  log::setSink([&](log::Level l, const std::string& s) { lines.emplace_back(l, s); });
  e.device.openUrl("https://example.org/share");
  log::setSink(nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].first, log::Level::Warn);
  EXPECT_EQ(lines[1].second, "cannot open https://example.org/share: no browser");
}

// The desktop runs the frames in its own loop: each frame in turn until one says the game is
// over, then the end, once, whose status is the run's.
TEST(PlatformSeams, TheDesktopRunsTheFramesItself) {
  SdlOptions o;
  o.headless = true;
  SdlPlatform platform(o);
  std::vector<std::string> calls;
  int left = 3;
  const int status = platform.runFrames(
      [&] {
        calls.push_back("frame");
        return --left > 0;
      },
      [&] {
        calls.push_back("done");
        return 7;
      });
  EXPECT_EQ(status, 7);
  EXPECT_EQ(calls, (std::vector<std::string>{"frame", "frame", "frame", "done"}));
}

}  // namespace
}  // namespace kf
