// The game's sound recipes in content/sounds, rendered by the engine's synth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/Synth.h"

namespace kf {
namespace {

using nlohmann::json;

// Takes absolute values, so a deep negative swing counts as much as a positive one; an empty
// buffer gives 0.
float peakOf(const std::vector<float>& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  return peak;
}

// Squares are summed in double to keep precision over long buffers. The empty check avoids
// dividing 0 by 0.
double rmsOf(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / s.size());
}

// Each recipe is listed and renders to something audible, as long as its length read without
// rendering says; the music loops.
TEST(GameSounds, EachIsListedAndRendersAudibly) {
  const std::filesystem::path dir = std::filesystem::path(KF_CONTENT_DIR) / "sounds";
  std::ifstream in(dir / "index.json");
  ASSERT_TRUE(in) << dir;
  const json index = json::parse(in);

  std::set<std::string> listed;
  std::set<std::string> storySfx;
  for (const auto& [name, entry] : index.at("sounds").items()) {
    const std::string file = entry.at("file").get<std::string>();
    listed.insert(file);
    for (const auto& sfx : entry.at("storySfx")) storySfx.insert(sfx.get<std::string>());
    SCOPED_TRACE(file);
    PcmBuffer pcm;
    ASSERT_NO_THROW(pcm = synthesizeFile((dir / file).string()));
    EXPECT_EQ(recipeSamples(KF_CONTENT_DIR, "sounds/" + file), pcm.samples.size())
        << "the length without rendering is the rendered length";
    EXPECT_EQ(pcmSeconds(pcm.samples.size(), pcm.channels, pcm.sampleRate), pcm.seconds());
    EXPECT_GT(rmsOf(pcm.samples), 0.02);
    EXPECT_LE(peakOf(pcm.samples), 1.0f);
    const bool music = name.rfind("music_", 0) == 0;
    if (music) {
      EXPECT_TRUE(pcm.loop);
      EXPECT_GE(pcm.seconds(), 8.0f);
      EXPECT_LE(pcm.seconds(), 20.0f);
    }
  }
  for (const auto& file : std::filesystem::directory_iterator(dir)) {
    const std::string name = file.path().filename().string();
    if (file.path().extension() == ".json" && name != "index.json") {
      EXPECT_TRUE(listed.count(name)) << name << " is not in index.json";
    }
  }
  // Every story sound effect but the silent one has a sound.
  EXPECT_EQ(storySfx, (std::set<std::string>{"Start", "Boom", "Button", "Alarm", "Click", "Key",
                                             "Door", "Die", "Stone", "Crack"}));
}

}  // namespace
}  // namespace kf
