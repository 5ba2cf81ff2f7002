#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace kf {
namespace {

namespace fs = std::filesystem;

// Remembers what it was asked to play.
class HeardDevice : public AudioDevice {
 public:
  struct Play {
    std::string path;
    std::vector<float> samples;
    float volume;
    bool loop;
  };
  std::vector<Play> plays;
  std::vector<int> stopped;
  std::vector<std::pair<int, float>> volumes;  // setVolume(voice, volume), in order
  int play(const AudioClip& clip, float volume, bool loop) override {
    plays.push_back({clip.path, clip.pcm.samples, volume, loop});
    return int(plays.size());
  }
  void stop(int voice) override { stopped.push_back(voice); }
  void setVolume(int voice, float v) override { volumes.push_back({voice, v}); }
  void setPaused(bool p) override { pauses.push_back(p); }
  std::vector<bool> pauses;
};

// A content folder of recipes, and a library with a device reading it.
class SoundsInTheBackground : public ::testing::Test {
 protected:
  // The test's name is part of the folder name, which keeps the tests of this fixture out of each
  // other's files.
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("kf_audio_source_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "sounds");
    write(
        "sounds/music.json",
        R"({"loop":true,"tempo":120,"sequences":[{"notes":"A4 C5 E5:2","instrument":{"wave":"saw","lowpass":2000}}]})");
    write("sounds/beep.json", R"({"voices":[{"freq":880,"duration":0.1}]})");
    write("sounds/bad.json", R"({"loop":true,"voices":[{"wave":"hum","freq":440,"duration":1}]})");
    // Minutes of work: 2,000 copies of a 100-second voice.
    write(
        "sounds/long.json",
        R"({"loop":true,"voices":[{"freq":440,"duration":100,"scatter":{"count":2000,"span":1}}]})");
    library = std::make_unique<AudioLibrary>();
    library->setContentDir(dir.string());
    // The library asks for the device through this callback. The device is declared before the
    // library in the fixture, so it is destroyed after it.
    library->setDeviceSource([this] { return &device; });
    AudioLibrary::setCurrent(library.get());
  }
  // The library stops being the current one before it is destroyed, so that no source can reach a
  // dead one. The folder goes last, when nothing reads from it any more.
  void TearDown() override {
    AudioLibrary::setCurrent(nullptr);
    library.reset();
    fs::remove_all(dir);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
  }
  // Frames of a 60th of a second until the device has been asked `count` plays (at most 10 s).
  void tickUntilHeard(AudioSource& s, size_t count) {
    // Running out of time is not a failure here; the loop just ends, so the caller has to check
    // the number of plays itself.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device.plays.size() < count && std::chrono::steady_clock::now() < until) {
      s.tick(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Renders the recipe on the calling thread without the library, as the reference for what the
  // background work should produce.
  std::vector<float> madeNow(const std::string& path) {
    return synthesizeFolderFile(dir.string(), path).samples;
  }

  fs::path dir;
  HeardDevice device;
  std::unique_ptr<AudioLibrary> library;
};

TEST_F(SoundsInTheBackground, MusicIsHeardFromItsStartOnceMadeWithTheVolumeSetMeanwhile) {
  AudioSource music;
  music.clip = "sounds/music.json";
  music.loop = true;
  music.volume = 0.6f;
  music.play();
  EXPECT_TRUE(music.isPlaying()) << "it plays for the game's logic while it is being made";
  // Changed between the request and the first sound: the device must be given 0.25, not the 0.6 in
  // force at play().
  music.setVolume(0.25f);
  tickUntilHeard(music, 1);
  ASSERT_EQ(device.plays.size(), 1u);
  EXPECT_EQ(device.plays[0].path, "sounds/music.json");
  EXPECT_TRUE(device.plays[0].loop);
  EXPECT_FLOAT_EQ(device.plays[0].volume, 0.25f);
  EXPECT_EQ(device.plays[0].samples, madeNow("sounds/music.json"))
      << "the same sound as one made at once";
  for (int i = 0; i < 5; ++i) music.tick(1.0f / 60);
  EXPECT_EQ(device.plays.size(), 1u) << "heard once";

  // Played again: the clip is kept and is heard at once.
  music.play();
  // No tick lies between play() and this check. The replay stops voice 1 and starts voice 2.
  EXPECT_EQ(device.plays.size(), 2u);
  EXPECT_EQ(device.stopped, std::vector<int>{1});
}

// Held (the player left the game): the device holds its voices and a sound's time stands still,
// so it ends as late after the pause as it would have without it.
TEST_F(SoundsInTheBackground, HeldSoundsStandStillAndEndAsLateAsTheyWould) {
  AudioSource beep;
  beep.clip = "sounds/beep.json";  // 0.1 s
  beep.play();
  for (int i = 0; i < 3; ++i) beep.tick(1.0f / 60);
  library->setPaused(true);
  library->setPaused(true);  // once is enough for the device
  for (int i = 0; i < 60; ++i) beep.tick(1.0f / 60);
  EXPECT_TRUE(beep.isPlaying()) << "a second away, and it still has most of its tenth";
  library->setPaused(false);
  EXPECT_EQ(device.pauses, (std::vector<bool>{true, false}));
  for (int i = 0; i < 2; ++i) beep.tick(1.0f / 60);
  EXPECT_TRUE(beep.isPlaying());
  for (int i = 0; i < 2; ++i) beep.tick(1.0f / 60);
  EXPECT_FALSE(beep.isPlaying()) << "six frames of play in all";
}

TEST_F(SoundsInTheBackground, StoppedOrGoneBeforeItIsMadeItIsNeverHeard) {
  AudioSource music;
  music.clip = "sounds/music.json";
  music.loop = true;
  music.play();
  music.stop();
  EXPECT_FALSE(music.isPlaying());
  // The library finishes the clip; the stopped source stays silent.
  ASSERT_NE(library->get("sounds/music.json"), nullptr) << "get waits for the one being made";
  // The clip is ready by now, so these ticks would start it if the stopped source still held its
  // request.
  for (int i = 0; i < 5; ++i) music.tick(1.0f / 60);
  EXPECT_TRUE(device.plays.empty());

  music.play();
  music.onDeactivated();
  for (int i = 0; i < 5; ++i) music.tick(1.0f / 60);
  EXPECT_EQ(device.plays.size(), 1u) << "the clip was ready: heard at play, then stopped";
  EXPECT_EQ(device.stopped.size(), 1u);
}

// The library's gain (the game's volume settings) scales what each clip is heard at: at play, at
// a change of the source's own volume, and, for a source playing when the settings change, at its
// next tick. Out of 0..1 (or NaN) it is held within.
TEST_F(SoundsInTheBackground, TheGainScalesWhatIsHeardAndPlayingSourcesTakeItsChanges) {
  float musicGain = 0.5f, soundGain = 1;
  library->setGain(
      [&](const std::string& clip) { return clip == "sounds/music.json" ? musicGain : soundGain; });
  ASSERT_NE(library->get("sounds/music.json"), nullptr);
  AudioSource music;
  music.clip = "sounds/music.json";
  music.loop = true;
  music.volume = 0.6f;
  music.play();
  ASSERT_EQ(device.plays.size(), 1u);
  EXPECT_FLOAT_EQ(device.plays[0].volume, 0.3f);
  EXPECT_FLOAT_EQ(music.heardVolume(), 0.3f);
  AudioSource beep;
  beep.clip = "sounds/beep.json";
  beep.play();
  EXPECT_FLOAT_EQ(device.plays[1].volume, 1);

  musicGain = 0;  // quiet, still playing
  music.tick(1.0f / 60);
  EXPECT_TRUE(device.volumes.empty()) << "nothing changed until the library is told";
  library->gainChanged();
  music.tick(1.0f / 60);
  ASSERT_EQ(device.volumes.size(), 1u);
  EXPECT_EQ(device.volumes[0], (std::pair<int, float>{1, 0.0f}));
  EXPECT_TRUE(music.isPlaying());
  music.tick(1.0f / 60);
  EXPECT_EQ(device.volumes.size(), 1u) << "once a change";

  musicGain = 7;
  music.setVolume(0.5f);
  EXPECT_FLOAT_EQ(device.volumes.back().second, 0.5f);
  musicGain = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FLOAT_EQ(music.heardVolume(), 0);
  library->setGain(nullptr);
  EXPECT_FLOAT_EQ(music.heardVolume(), 0.5f);
}

TEST_F(SoundsInTheBackground, ASoundThatEndsIsHeardAtItsEvent) {
  AudioSource beep;
  beep.clip = "sounds/beep.json";
  beep.play();
  ASSERT_EQ(device.plays.size(), 1u) << "not one frame late";
  EXPECT_FALSE(device.plays[0].loop);
  EXPECT_EQ(device.plays[0].samples, madeNow("sounds/beep.json"));
}

TEST_F(SoundsInTheBackground, ABadRecipeIsLoggedOnceAndNeverHeard) {
  std::vector<std::string> errors;
  // The sink holds a reference to the local vector. It is removed before the first ASSERT, which
  // may leave the function early and would otherwise leave a dangling reference behind.
  log::setSink([&](log::Level level, const std::string& line) {
    if (level == log::Level::Error) errors.push_back(line);
  });
  AudioSource music;
  music.clip = "sounds/bad.json";
  music.loop = true;
  music.play();
  // Ends at the first error, or after 200 rounds of at least 5 ms, about a second.
  for (int i = 0; i < 200 && errors.empty(); ++i) {
    music.tick(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (int i = 0; i < 5; ++i) music.tick(1.0f / 60);
  // Asking again for the failed clip must not add a second log line.
  music.play();
  log::setSink(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("sounds/bad.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("voices[0].wave"), std::string::npos) << errors[0];
  EXPECT_TRUE(device.plays.empty());
  EXPECT_TRUE(music.isPlaying()) << "as it would be without a device";
}

TEST_F(SoundsInTheBackground, AnEngineGoingAwayDoesNotWaitForASoundNobodyWillHear) {
  AudioSource music;
  music.clip = "sounds/long.json";
  music.loop = true;
  music.play();
  // The clock covers both detaching and destroying the library. The source outlives the library
  // here, and TearDown later resets a pointer that is already empty, which unique_ptr allows.
  auto before = std::chrono::steady_clock::now();
  AudioLibrary::setCurrent(nullptr);
  library.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
}

// Without a device a sound lasts its clip's length to the sample, read from the recipe at once
// (no clip is made: far quicker than making it); a bad one lasts nothing and is logged once.
TEST_F(SoundsInTheBackground, HeadlessASoundLastsItsRecipesLengthWithoutBeingMade) {
  library->setDeviceSource([] { return nullptr; });
  // A moment's work to make: ten voices, each the whole of a 30-second sound.
  std::string voices;
  for (int i = 0; i < 10; ++i)
    voices += std::string(i ? "," : "") + R"({"wave":"saw","freq":)" + std::to_string(200 + i) +
              R"(,"duration":30,"lowpass":900})";
  write("sounds/slow.json", R"({"voices":[)" + voices + "]}");
  write("sounds/odd.json", R"({"duration":0.123457,"voices":[{"freq":440,"duration":1}]})");
  std::vector<std::string> errors;
  log::setSink([&](log::Level level, const std::string& line) {
    if (level == log::Level::Error) errors.push_back(line);
  });
  for (const char* path : {"sounds/beep.json", "sounds/odd.json", "sounds/music.json"}) {
    SCOPED_TRACE(path);
    AudioSource s;
    s.clip = path;
    EXPECT_EQ(s.length(), synthesizeFolderFile(dir.string(), path).seconds());
  }
  const auto made0 = std::chrono::steady_clock::now();
  const float made = synthesizeFolderFile(dir.string(), "sounds/slow.json").seconds();
  const auto madeTime = std::chrono::steady_clock::now() - made0;
  AudioSource slow;
  slow.clip = "sounds/slow.json";
  const auto read0 = std::chrono::steady_clock::now();
  slow.play();
  slow.tick(1.0f / 60);
  const float read = slow.length();
  const auto readTime = std::chrono::steady_clock::now() - read0;
  EXPECT_EQ(read, made);
  EXPECT_LT(readTime * 20, madeTime) << "the clip was made only to learn its length";
  EXPECT_TRUE(slow.isPlaying());
  slow.tick(made - 0.5f);
  EXPECT_TRUE(slow.isPlaying());
  slow.tick(1);
  EXPECT_FALSE(slow.isPlaying()) << "ends after its length";

  AudioSource bad;
  bad.clip = "sounds/bad.json";
  bad.play();
  bad.tick(1.0f / 60);
  bad.play();
  bad.tick(1.0f / 60);
  log::setSink(nullptr);
  EXPECT_FALSE(bad.isPlaying());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("sounds/bad.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("voices[0].wave"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace kf
