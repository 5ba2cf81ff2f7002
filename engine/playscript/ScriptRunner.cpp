// The runner: turns commands into input events and frames (each command as
// its row of the command table runs it, through the steps of ScriptRunner.h),
// and reads values back through the class registry.
#include "engine/playscript/ScriptRunner.h"

#include <algorithm>
#include <iostream>

#include "engine/playscript/PlayScript.h"

namespace kf {

bool screenshotNameOk(const std::string& name, std::string& why) {
  constexpr size_t kLongest = 200;  // with ".png", within a file name's 255 bytes
  if (name.empty())
    why = "empty";
  else if (name.size() > kLongest)
    why = "longer than " + std::to_string(kLongest) + " bytes";
  else if (name.find_first_of("/\\") != std::string::npos)
    why = "a plain file name is needed (no '/' or '\\'): screenshots stay in their folder";
  else if (name[0] == '.')
    why = "it may not start with '.'";
  else if (std::any_of(name.begin(), name.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; }))
    why = "it holds a control character";
  else
    return true;
  return false;
}

bool ScriptValue::read(Engine& e, Value& out, std::string& why) const {
  ps::Reading r = ps::Reader(e).read(*operand_);
  if (!r.ok) {
    why = r.why;
    return false;
  }
  out = r.value;
  return true;
}

int runScript(Engine& engine, const Script& script, const ScriptOptions& opts) {
  return ps::Runner(engine, script, opts).run();
}

int runScriptFile(Engine& engine, const std::string& file, const ScriptOptions& opts) {
  Script script;
  try {
    script = Script::parseFile(file);
  } catch (const ScriptError& e) {
    (opts.err ? *opts.err : std::cerr) << e.what() << '\n';
    return kScriptUnparsable;
  }
  return runScript(engine, script, opts);
}

}  // namespace kf
