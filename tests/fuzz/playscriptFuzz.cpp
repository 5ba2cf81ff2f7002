// The play-script parser on any text. A script either parses or is refused
// with a ScriptError that names the file and a line of it; nothing else may
// come out of the parser (another exception, a crash, a hang). The game's
// classes are linked, so that the names our scripts use resolve as in a run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/playscript/PlayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    kf::Script s = kf::Script::parse(text, "fuzz.play");
    if (!s.commands) {
      std::printf("playscript fuzz: a parsed script has no command list\n");
      std::fflush(stdout);
      std::abort();
    }
  } catch (const kf::ScriptError& e) {
    std::string what = e.what();
    if (e.file != "fuzz.play" || e.line < 1 || what.rfind("fuzz.play:", 0) != 0) {
      std::printf("playscript fuzz: an error that names no line: %s\n", what.c_str());
      std::fflush(stdout);
      std::abort();
    }
  }
  return 0;
}
