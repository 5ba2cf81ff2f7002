/*
 * Exercises the synthesizer from JSON recipe to PCM samples, and from samples to a WAV file. Most
 * tests parse an inline recipe, render it at a low sample rate and check the buffer's length, peak
 * or silence at sample positions worked out from the recipe's times. The failure tests instead
 * read the text of the thrown SynthError, whose start has to point at the faulty field or file.
 * Tests that need files write them under the system temp directory and remove them at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/Synth.h"

namespace kf {
namespace {

using nlohmann::json;

// Largest absolute sample in the half-open range [from, to), with the end clamped to the buffer.
// An empty range, or one past the end, gives 0, so a silence check also passes on a buffer that is
// too short.
float peakOf(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

// Squares are summed in double to keep precision over long buffers. An empty buffer gives 0
// instead of dividing by zero.
double rmsOf(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / s.size());
}

TEST(Synth, LengthFollowsTheRecipe) {
  struct Case {
    const char* name;
    const char* recipe;
    int rate;
    size_t samples;
  };
  // Expected length is the end time times the rate, rounded: 0.75 s at 22050 Hz is 16537.5, so
  // 16538. In the pattern case, A lasts two beats, "A A" four and the repeat makes eight, which is
  // 8 s at 60 bpm. With gate 3, E4 starts at beat 1 and rings to beat 4, so the non-loop version
  // lasts 2 s against the loop's 1 s.
  const Case cases[] = {
      {"voice end", R"({"voices":[{"freq":440,"start":0.25,"duration":0.5}]})", 44100, 33075},
      {"other rate", R"({"voices":[{"freq":440,"start":0.25,"duration":0.5}]})", 22050, 16538},
      {"explicit duration", R"({"duration":2,"voices":[{"freq":440,"duration":0.5}]})", 8000,
       16000},
      // Written rests count; at 120 bpm a beat is half a second.
      {"sequence beats", R"({"sequences":[{"notes":"C4 D4:0.5 r:2.5"}]})", 8000, 16000},
      {"patterns and repeat",
       R"({"tempo":60,"patterns":{"A":"C4 E4"},"sequences":[{"play":"A A","repeat":2}]})", 8000,
       64000},
      // Rung-over notes of a loop do not stretch it; they wrap instead.
      {"loop ignores tails", R"({"loop":true,"sequences":[{"notes":"C4 E4","gate":3}]})", 8000,
       8000},
      {"non-loop keeps tails", R"({"sequences":[{"notes":"C4 E4","gate":3}]})", 8000, 16000},
  };
  for (const Case& c : cases) {
    PcmBuffer pcm = synthesize(json::parse(c.recipe), c.rate);
    EXPECT_EQ(pcm.samples.size(), c.samples) << c.name;
    EXPECT_EQ(pcm.sampleRate, c.rate) << c.name;
    EXPECT_NEAR(pcm.seconds(), float(c.samples) / c.rate, 1e-6) << c.name;
  }
  EXPECT_TRUE(synthesize(json::parse(R"({"loop":true,"sequences":[{"notes":"C4"}]})")).loop);
  EXPECT_FALSE(synthesize(json::parse(R"({"sequences":[{"notes":"C4"}]})")).loop);
}

TEST(Synth, SilentOutsideItsNotes) {
  for (const char* wave : {"sine", "square", "triangle", "saw", "noise"}) {
    // At 10000 Hz the note covers samples 4000 to 5999. Both filters are on, so the exact zero
    // checks also catch filter ringing that leaks past the note's end.
    json recipe = {{"duration", 1.0},
                   {"voices",
                    {{{"wave", wave},
                      {"freq", 300},
                      {"start", 0.4},
                      {"duration", 0.2},
                      {"lowpass", 2000},
                      {"highpass", 100}}}}};
    PcmBuffer pcm = synthesize(recipe, 10000);
    // Fatal on purpose: peakOf would report silence for samples that do not exist.
    ASSERT_EQ(pcm.samples.size(), 10000u);
    EXPECT_EQ(peakOf(pcm.samples, 0, 4000), 0.0f) << wave;
    EXPECT_EQ(peakOf(pcm.samples, 6000), 0.0f) << wave;
    EXPECT_GT(peakOf(pcm.samples, 4000, 6000), 0.05f) << wave;
  }
}

TEST(Synth, LoopWrapsTailsToTheStart) {
  // A note from 0.5 s to 1.3 s in a 1 s loop: its last 0.3 s belong at the start.
  PcmBuffer pcm = synthesize(json::parse(R"({"loop":true,"duration":1,
          "voices":[{"freq":200,"start":0.5,"duration":0.8,"release":0.1}]})"),
                             10000);
  // The wrapped tail fills samples 0 to 2999 and the note itself begins at 5000, so 3000 to 4999
  // must be exactly silent.
  EXPECT_GT(peakOf(pcm.samples, 0, 2000), 0.3f);
  EXPECT_EQ(peakOf(pcm.samples, 3000, 5000), 0.0f);
}

TEST(Synth, OutputStaysWithinFullScale) {
  json loud = json::parse(R"({"gain":20,"voices":[]})");
  for (int i = 0; i < 12; ++i)
    loud["voices"].push_back({{"wave", "square"}, {"freq", 100 + 37 * i}, {"duration", 0.3}});
  PcmBuffer clipped = synthesize(loud, 8000);
  EXPECT_LE(peakOf(clipped.samples), 1.0f);
  // Together with the bound above, this shows the loud mix really reaches the limit; a quiet
  // render would pass the first check alone.
  EXPECT_EQ(peakOf(clipped.samples), 1.0f);

  // The gain of 20 stays in the recipe, so normalize has to set the final peak whatever the level
  // before it.
  loud["normalize"] = 0.5;
  EXPECT_NEAR(peakOf(synthesize(loud, 8000).samples), 0.5f, 1e-6);
}

TEST(Synth, RendersAreDeterministic) {
  const char* recipe = R"({"voices":[
      {"wave":"noise","duration":0.5,"lowpass":3000},
      {"wave":"noise","freq":80,"duration":0.5},
      {"wave":"noise","duration":0.01,"scatter":{"count":20,"span":0.4,"volume":0.8,"pitch":6}}]})";
  PcmBuffer a = synthesize(json::parse(recipe), 8000);
  PcmBuffer b = synthesize(json::parse(recipe), 8000);
  EXPECT_EQ(a.samples, b.samples);
  // Two silent buffers would also compare equal, so the noise must be audible.
  EXPECT_GT(rmsOf(a.samples), 0.01);
}

TEST(Synth, BadRecipeNamesTheField) {
  struct Case {
    const char* recipe;
    const char* field;
  };
  const Case cases[] = {
      {R"([1, 2])", "recipe"},
      {R"({})", "recipe"},
      {R"({"voices":[{"wave":"sinus","freq":440,"duration":1}]})", "voices[0].wave"},
      {R"({"voices":[{"freq":440,"duration":1},{"freq":440}]})", "voices[1].duration"},
      {R"({"voices":[{"duration":1}]})", "voices[0].freq"},
      {R"({"voices":[{"freq":"H4","duration":1}]})", "voices[0].freq"},
      {R"({"voices":[{"freq":440,"duration":1,"volume":-1}]})", "voices[0].volume"},
      {R"({"voices":[{"freq":440,"duration":1,"atack":0.1}]})", "voices[0].atack"},
      {R"({"voices":[{"freq":440,"duration":1,"tremolo":{"rate":"fast"}}]})",
       "voices[0].tremolo.rate"},
      {R"({"voices":[{"wave":"noise","duration":1,"scatter":{"count":0}}]})",
       "voices[0].scatter.count"},
      {R"({"sequences":[{"notes":"C4 X9:1"}]})", "sequences[0].notes"},
      {R"({"sequences":[{"notes":"C4:zero"}]})", "sequences[0].notes"},
      {R"({"sequences":[{"play":"A B"}],"patterns":{"A":"C4"}})", "sequences[0].play"},
      {R"({"sequences":[{"play":"A"}],"patterns":{"A":"C4 E#"}})", "patterns.A"},
      {R"({"sequences":[{"notes":"C4","instrument":{"freq":440}}]})",
       "sequences[0].instrument.freq"},
      {R"({"loop":"yes","sequences":[{"notes":"C4"}]})", "loop"},
      {R"({"duration":500,"sequences":[{"notes":"C4"}]})", "duration"},
      {R"({"echo":{"feedback":1.5},"sequences":[{"notes":"C4"}]})", "echo.feedback"},
      {R"({"gain":-1,"sequences":[{"notes":"C4"}]})", "gain"},
      {R"({"normalize":2,"sequences":[{"notes":"C4"}]})", "normalize"},
      // The budget: voices rendered in all.
      {R"({"voices":[{"freq":440,"duration":100,"scatter":{"count":13}}]})", "voices"},
  };
  // The content check's cost reading gives the same errors without rendering.
  const auto dir = std::filesystem::temp_directory_path() / "kf_synth_cost_test";
  std::filesystem::create_directories(dir / "sounds");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe);
    // The placeholder stays if nothing is thrown, and then fails the comparisons below, so a
    // wrongly accepted recipe is reported.
    std::string rendered = "accepted", costed = "accepted";
    try {
      synthesize(json::parse(c.recipe), 8000);
    } catch (const SynthError& e) {
      rendered = e.what();
    }
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(rendered.rfind(std::string(c.field) + ":", 0), 0u) << rendered;
    // The temporary stream closes at the end of this statement, so the recipe is on disk before it
    // is read back.
    std::ofstream(dir / "sounds" / "r.json") << c.recipe;
    try {
      recipeVoiceSeconds(dir.string(), "sounds/r.json");
    } catch (const SynthError& e) {
      costed = e.what();
    }
    EXPECT_EQ(costed, "sounds/r.json: " + rendered);
  }
  std::filesystem::remove_all(dir);
}

TEST(Synth, StepsWithRestsAndRepeatsCountAgainstTheBudget) {
  // 1,000 rests played 1,000 times: no note, a million steps.
  try {
    // The rests add up to only 1000 beats, one minute at 1000 bpm, so it is the step count and not
    // the length that is refused.
    synthesize(json::parse(R"({"tempo":1000,"sequences":[{"notes":")" +
                           [] {
                             std::string n;
                             for (int i = 0; i < 1000; ++i) n += "r:0.001 ";
                             return n;
                           }() +
                           R"(","repeat":1000}]})"),
               8000);
    ADD_FAILURE() << "accepted";
  } catch (const SynthError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("sequences[0]: walks 1000000 steps", 0), 0u) << e.what();
  }
}

TEST(Synth, FileErrorsNameTheFile) {
  const auto dir = std::filesystem::temp_directory_path() / "kf_synth_test";
  std::filesystem::create_directories(dir);
  const std::string broken = (dir / "broken.json").string();
  const std::string badField = (dir / "bad_field.json").string();
  std::ofstream(broken) << "{\"voices\": [";
  std::ofstream(badField) << R"({"voices":[{"wave":"sinus","freq":1,"duration":1}]})";
  // Covers truncated JSON, a bad field and a missing file; all three must surface as SynthError,
  // starting with the path as given.
  for (const std::string& path : {broken, badField, (dir / "missing.json").string()}) {
    try {
      synthesizeFile(path);
      ADD_FAILURE() << "accepted " << path;
    } catch (const SynthError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(path + ":", 0), 0u) << e.what();
    }
  }
  // No failure is needed here for an accepted file, since the loop above already reports that.
  try {
    synthesizeFile(badField);
  } catch (const SynthError& e) {
    EXPECT_NE(std::string(e.what()).find("voices[0].wave"), std::string::npos) << e.what();
  }
  std::filesystem::remove_all(dir);
}

TEST(Synth, WavFileHoldsTheSamples) {
  PcmBuffer pcm;
  pcm.sampleRate = 8000;
  pcm.samples = {0.0f, 0.5f, -1.0f, 1.0f};
  const std::string path = (std::filesystem::temp_directory_path() / "kf_synth.wav").string();
  writeWav16(pcm, path);
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  // Header of 44 bytes plus four 16-bit samples. Fatal because the readers below index without
  // bounds checks.
  ASSERT_EQ(bytes.size(), 44u + 8u);
  auto u32 = [&](size_t at) {
    // Little-endian. The top byte is widened to unsigned first, since shifting it by 24 as an int
    // could run into the sign bit.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
  };
  auto s16 = [&](size_t at) { return int16_t(bytes[at] | bytes[at + 1] << 8); };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(u32(24), 8000u);
  EXPECT_EQ(u32(40), 8u);
  // Full scale is 32767 both ways: 0.5 gives 16383.5, rounded to 16384, and -1 gives -32767 rather
  // than -32768.
  EXPECT_EQ(s16(46), 16384);
  EXPECT_EQ(s16(48), -32767);
  EXPECT_EQ(s16(50), 32767);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace kf
