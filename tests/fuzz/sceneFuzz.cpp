// The scene loader on any scene text, through the engine as the game loads
// content: a small content folder whose build list names the input as a scene
// and as a template file, beside a fixed template and a fixed include that the
// input may name, two pictures and two sounds (and copies of our own scenes' folders, so that their
// includes resolve).
//
// Every input is built by the content check (a scene and a template file, not
// run). An input made only of the engine's own components (and the fixed
// files) is also loaded live, its templates copied into it, and a few frames
// run and drawn: the game's behaviours trust their scenes' fields, the engine
// must not trust anything.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

const char* kInput = "scenes/input.json";

// The build list: the input is scene 0 and a template file; scene 1 is made of
// the fixed files. The template includes the fixed part and names an object
// of it.
const char* kBuild = R"({
  "scenes": ["scenes/input.json", "scenes/fixed.json", ""],
  "named": {"part": "scenes/part.json"},
  "templates": ["templates/fixed.json", "scenes/input.json"]
})";
const char* kPart = R"({"objects": [
  {"name": "Part", "position": [1, 2], "components": [
    {"type": "SpriteRenderer", "sprite": "art/dot.svg", "sortingOrder": 3},
    {"type": "BoxCollider", "size": [1, 0.5], "isTrigger": true}
  ], "children": [{"name": "Knob", "components": [{"type": "TextMesh", "text": "knob"}]}]}
]})";
const char* kFixedScene = R"({"objects": [
  {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5, "isMain": true}]},
  {"include": "scenes/part.json"}
]})";
const char* kTemplate = R"({"objects": [
  {"name": "Crate", "components": [
    {"type": "Rigidbody", "bodyType": "dynamic", "mass": 2},
    {"type": "PolygonCollider", "points": [[0, 0], [1, 0], [1, 1], [0, 1]]}
  ], "children": [{"include": "scenes/part.json"}]},
  {"name": "Panel", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Ok", "components": [
      {"type": "RectTransform", "size": [200, 80]}, {"type": "UiImage"}, {"type": "Button"}
    ]}
  ]}
]})";
const char* kDot = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
// Pictures and sounds an input may name: fields that read them are read and
// drawn or synthesised as the game does.
const char* kRing = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">)"
                    R"(<path d="M16 2a14 14 0 1 1 0 28a14 14 0 1 1 0-28z" fill="#c84"/></svg>)";
const char* kBeep = R"({"voices": [{"wave": "square", "freq": "A5", "duration": 0.08}]})";
const char* kHum = R"({"loop": true, "tempo": 200, "sequences": [{"notes": "C3 E3 r G3"}]})";

kf::fuzz::FuzzFolder* folder = nullptr;

bool engineClass(const std::string& type) {
  const kf::ClassInfo* info = kf::Registry::get().find(type);
  if (!info) return true;  // refused by the loader anyway
  static const std::string engineDir = std::string(KF_SOURCE_DIR) + "/engine/";
  return info->source.rfind(engineDir, 0) == 0;
}

// True when nothing in `j` names a game class or includes a file beyond the
// fixed ones: such a scene may run.
bool engineOnly(const nlohmann::json& j) {
  static const std::set<std::string> fixed = {kInput, "scenes/part.json", "templates/fixed.json",
                                              "scenes/fixed.json"};
  if (j.is_array()) {
    for (auto& e : j)
      if (!engineOnly(e)) return false;
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const auto& v = it.value();
      if (it.key() == "type" && v.is_string() && !engineClass(v.get<std::string>())) return false;
      if (it.key() == "include" && v.is_string() && !fixed.count(v.get<std::string>()))
        return false;
      if (!engineOnly(v)) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kf::log::setSink([](kf::log::Level, const std::string&) {});
  folder = new kf::fuzz::FuzzFolder("kf-fuzz-scene");
  folder->write("build.json", kBuild);
  folder->write("scenes/part.json", kPart);
  folder->write("scenes/fixed.json", kFixedScene);
  folder->write("templates/fixed.json", kTemplate);
  folder->write("art/dot.svg", kDot);
  folder->write("art/ring.svg", kRing);
  folder->write("sounds/beep.json", kBeep);
  folder->write("sounds/hum.json", kHum);
  // Our own scenes include their parts from these folders (copied: the loader
  // follows no link out of the content folder).
  namespace fs = std::filesystem;
  for (auto& sub : fs::directory_iterator(std::string(KF_CONTENT_DIR) + "/scenes"))
    if (sub.is_directory())
      fs::copy(sub.path(), fs::path(folder->path) / "scenes" / sub.path().filename(),
               fs::copy_options::recursive);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  folder->write(kInput, text);
  kf::Engine engine;
  try {
    engine.loadBuildList(folder->path);
  } catch (const kf::ContentError&) {
    return 0;  // the build list is ours and sound; only the input's errors are logged
  }
  engine.checkContent();

  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !engineOnly(doc)) return 0;
  if (!engine.loadSceneNow(0)) return 0;
  // Copies of every template, the input's own roots among them.
  std::vector<std::string> names = {"Crate", "Panel"};
  if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array())
    for (auto& o : doc["objects"])
      if (o.is_object() && o.contains("name") && o["name"].is_string())
        names.push_back(o["name"].get<std::string>());
  for (auto& n : names)
    if (kf::Object* t = engine.findTemplate(n)) engine.instantiate(t);
  for (int i = 0; i < 3; ++i) {
    engine.frame(1.0f / 60);
    (void)engine.drawList();
  }
  engine.loadSceneNow(1);
  engine.frame(1.0f / 60);
  return 0;
}
