// A browser page built without shared memory starts no thread: what the desktop does beside the
// frame (the blitter's bands, pictures made ahead, sounds made, the audio device opened) is done
// in the frame, with the same results. Played here on the desktop with its threads turned off.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/Threads.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SoftBlit.h"
#include "engine/platform/sdl/SvgCache.h"

namespace kf {
namespace {

int threadsRunning() {
  int n = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end;
       it.increment(ec))
    ++n;
  return n;
}

// Each test starts no thread of its own (SDL's audio device aside: a browser's has none).
class NoThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    setThreadsHere(false);
    before_ = threadsRunning();
  }
  void TearDown() override {
    if (checkThreads) {
      EXPECT_EQ(threadsRunning(), before_) << "a thread was started";
    }
    setThreadsHere(true);
  }
  bool checkThreads = true;

 private:
  int before_ = 0;
};

TEST_F(NoThreads, TheBlitterDrawsOnTheCallingThread) { EXPECT_EQ(drawThreadsHere(), 1); }

// Made when first drawn, not ahead: nothing is waiting on a thread there is not.
TEST_F(NoThreads, PicturesAreMadeWhenDrawn) {
  SvgCache cache(nullptr, std::string(KF_FIXTURE_DIR) + "/platform");
  cache.prepare("art/halves.svg", 64);
  EXPECT_FALSE(cache.holds("art/halves.svg"));
  EXPECT_NE(cache.get("art/halves.svg", 64), nullptr);
  EXPECT_TRUE(cache.holds("art/halves.svg"));
}

TEST_F(NoThreads, SoundsAreMadeWhenAskedFor) {
  AudioLibrary lib;
  lib.setContentDir(std::string(KF_FIXTURE_DIR) + "/platform/checks");
  bool pending = true;
  const AudioClip* clip = lib.getSoon("sounds/good.json", pending);
  EXPECT_FALSE(pending);
  ASSERT_NE(clip, nullptr);
  EXPECT_GT(clip->seconds(), 0.04f);
}

TEST_F(NoThreads, TheAudioDeviceOpensAtOnce) {
  checkThreads = false;
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    std::thread::id openedOn;
    OpeningAudio audio([&openedOn] {
      openedOn = std::this_thread::get_id();
      return SdlAudio::openQuietly();
    });
    EXPECT_EQ(openedOn, std::this_thread::get_id());
    EXPECT_TRUE(audio.settle());
    EXPECT_NE(audio.device(), nullptr);
  }
  if (before)
    ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace kf
