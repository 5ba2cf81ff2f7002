// The synthesiser on any sound recipe, read from a content folder as the game
// reads one, at the game's own sample rate. libFuzzer's time and memory limits
// (run.sh) make a recipe that renders for seconds or takes gigabytes fail like
// a crash: whatever a recipe holds, it renders within the recipe budget
// (engine/audio/Synth.h) or is refused. A recipe that renders gives samples
// within -1 to 1.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kf::log::setSink([](kf::log::Level, const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kf::fuzz::FuzzFolder folder("kf-fuzz-sound");
  folder.write("sounds/input.json", std::string(reinterpret_cast<const char*>(data), size));
  kf::PcmBuffer pcm;
  try {
    pcm = kf::synthesizeFolderFile(folder.path, "sounds/input.json");
  } catch (const kf::SynthError&) {
    return 0;  // refused, with its error
  }
  for (float s : pcm.samples)
    if (!(s >= -1.0f && s <= 1.0f)) {
      std::printf("sound fuzz: a sample of %g\n", double(s));
      std::fflush(stdout);
      std::abort();
    }
  return 0;
}
