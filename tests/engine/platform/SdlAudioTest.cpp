#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlAudio.h"

namespace kf {
namespace {

class SdlAudioDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    device = SdlAudio::open();
    ASSERT_NE(device, nullptr);
    clip.path = "sounds/test.json";
    clip.pcm.sampleRate = 22050;
    clip.pcm.channels = 1;
    clip.pcm.samples.assign(22050 * 5, 0.25f);  // 5 s: still playing when checked
  }
  void TearDown() override {
    device.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  std::unique_ptr<SdlAudio> device;
  AudioClip clip;
};

TEST_F(SdlAudioDevice, StoppingAnEndedVoiceNeverStopsTheSoundThatTookItsChannel) {
  int first = device->play(clip, 1, false);
  ASSERT_GE(first, 0);
  EXPECT_EQ(Mix_Playing(-1), 1);
  device->stop(first);
  EXPECT_EQ(Mix_Playing(-1), 0);

  int second = device->play(clip, 0.5f, true);
  ASSERT_GE(second, 0);
  EXPECT_NE(second, first);
  device->stop(first);  // a source that stopped long ago stops again
  device->setVolume(first, 0);
  EXPECT_EQ(Mix_Playing(-1), 1) << "the newer sound must keep playing";
  int third = device->play(clip, 1, false);
  EXPECT_EQ(Mix_Playing(-1), 2) << "voices play side by side";
  device->stop(second);
  device->stop(third);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioDevice, ClipsAreConvertedToTheDevicesRateAndChannels) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_TRUE(Mix_QuerySpec(&freq, &format, &channels));
  int voice = device->play(clip, 1, false);
  ASSERT_GE(voice, 0);
  Mix_Chunk* chunk = Mix_GetChunk(0);
  ASSERT_NE(chunk, nullptr);
  // Five seconds at the device's rate, channels and sample size.
  double expect = 5.0 * freq * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  EXPECT_NEAR(double(chunk->alen), expect, expect * 0.01);
  device->stop(voice);
}

// A machine without a sound device: one warning line, nothing from the libraries underneath (ALSA
// prints a screenful of its own when it finds no card), and no device, so the engine plays on
// silently. An unknown driver always fails; ALSA fails here unless the machine has a card.
TEST(SdlAudioMissing, SaysSoInOneWarningLineAndOpensNothing) {
  struct Case {
    const char* driver;
    bool mustFail;
  };
  const Case cases[] = {{"nosuchdriver", true}, {"alsa", false}};
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  for (const Case& c : cases) {
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    ::testing::internal::CaptureStderr();
    std::unique_ptr<SdlAudio> device = SdlAudio::open();
    std::string err = ::testing::internal::GetCapturedStderr();
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (device) {
      EXPECT_FALSE(c.mustFail) << c.driver;
      EXPECT_TRUE(lines.empty()) << c.driver << ":\n" << err;
      device.reset();
    } else {
      ASSERT_EQ(lines.size(), 1u) << c.driver << ":\n" << err;
      EXPECT_EQ(lines[0].rfind("warning: no sound device (", 0), 0u) << lines[0];
    }
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << c.driver << ": SDL's audio is left as found";
  }
  if (before)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

// The device opens on a thread beside the first frames. A sound started meanwhile starts on it
// once it is open (a loop keeps looping, a stopped one never starts, a volume set meanwhile
// holds); with no device to be had the sounds are dropped and the engine is handed none.
TEST(OpeningAudio, SoundsAskedForWhileOpeningPlayOnceOpenAndNoneWithoutADevice) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  AudioClip clip;
  clip.path = "sounds/opening.json";
  clip.pcm.sampleRate = 22050;
  clip.pcm.channels = 1;
  clip.pcm.samples.assign(22050 * 5, 0.25f);
  for (const char* driver : {"dummy", "nosuchdriver"}) {
    SCOPED_TRACE(driver);
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    setenv("SDL_AUDIODRIVER", driver, 1);
    ::testing::internal::CaptureStderr();
    {
      std::promise<void> go;
      std::shared_future<void> started = go.get_future().share();
      OpeningAudio audio([started] {
        started.wait();  // held back until the sounds are asked for
        return SdlAudio::openQuietly();
      });
      ASSERT_NE(audio.device(), nullptr);  // while opening: the sounds are kept for it
      int loop = -1, stopped = -1, quiet = -1;
      EXPECT_FALSE(audio.settle());
      {
        loop = audio.play(clip, 1, true);
        stopped = audio.play(clip, 1, false);
        quiet = audio.play(clip, 1, false);
        EXPECT_GE(loop, 0);
        EXPECT_NE(loop, stopped);
        audio.stop(stopped);
        audio.setVolume(quiet, 0.25f);
      }
      go.set_value();
      EXPECT_TRUE(audio.settle(true));
      const bool open = std::string(driver) == "dummy";
      EXPECT_EQ(audio.device() != nullptr, open);
      if (open) {
        {
          EXPECT_EQ(Mix_Playing(-1), 2) << "the loop and the one not stopped";
          int quietChannel = -1;
          for (int ch = 0; ch < 32; ++ch)
            if (Mix_Playing(ch) && Mix_Volume(ch, -1) < MIX_MAX_VOLUME) quietChannel = ch;
          EXPECT_GE(quietChannel, 0) << "the volume set while opening";
          audio.stop(loop);
          audio.stop(quiet);
          EXPECT_EQ(Mix_Playing(-1), 0);
        }
        int now = audio.play(clip, 1, false);
        EXPECT_GE(now, 0);
        EXPECT_EQ(Mix_Playing(-1), 1);
        audio.stop(now);
      }
    }
    std::string err = ::testing::internal::GetCapturedStderr();
    if (std::string(driver) != "dummy") {
      EXPECT_EQ(err.rfind("warning: no sound device (", 0), 0u) << err;
    }
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
  }
  if (before)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

// While the device opens, the error stream is held (the libraries under SDL print screenfuls of
// their own): what the game itself wrote to it meanwhile comes out as written, the rest goes to
// the debug log.
TEST(OpeningAudio, TheGamesOwnLinesWrittenWhileHeldComeOutTheLibrariesDoNot) {
  SdlAudio::Opened o;
  o.why = "no card";
  o.held =
      "ALSA lib confmisc.c:855:(parse_card) cannot find card '0'\n"
      "warning: a content warning\n"
      "kettlefern: the recording stopped\n"
      "tests/play/walk.play:12: expect failed\n"
      "Cannot connect to server socket err = No such file or directory\n";
  std::vector<std::string> debug;
  log::setSink([&](log::Level level, const std::string& line) {
    if (level == log::Level::Debug) debug.push_back(line);
  });
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(SdlAudio::tell(std::move(o)), nullptr);
  std::string err = ::testing::internal::GetCapturedStderr();
  log::setSink(nullptr);
  EXPECT_EQ(err,
            "warning: a content warning\n"
            "kettlefern: the recording stopped\n"
            "tests/play/walk.play:12: expect failed\n"
            "warning: no sound device (no card); the game plays on without sound\n");
  ASSERT_EQ(debug.size(), 2u);
  EXPECT_EQ(debug[0].rfind("sound device: ALSA lib", 0), 0u);
}

}  // namespace
}  // namespace kf
