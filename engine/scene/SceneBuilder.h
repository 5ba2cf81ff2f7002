// Builds objects from scene files. Objects are made first and their fields
// filled after, so a reference may name an object that comes later in the
// file or in another included file. Every error is collected with the file,
// the object path and the field, so one check reports them all.
//
// Whatever a file holds, building ends, soon and within memory: files are
// read only from the content folder and within their size, and a scene has
// at most kMaxSceneObjects objects, nested at most kMaxObjectDepth deep,
// through at most kMaxIncludeDepth files in a chain and kMaxIncludes
// includes in all; past a limit the builder stops with an error naming the
// chain of files that led there.
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace kf {

constexpr size_t kMaxSceneObjects = 100000;
constexpr size_t kMaxObjectDepth = 256;
constexpr size_t kMaxIncludeDepth = 32;
constexpr size_t kMaxIncludes = 10000;
constexpr size_t kMaxSceneErrors = 1000;  // then one line saying so, and building stops

class SceneBuilder : public RefContext {
 public:
  SceneBuilder(Scene& scene, std::string contentDir)
      : scene_(scene), contentDir_(std::move(contentDir)) {}

  // Adds the roots of `file` (relative to the content folder) to the scene.
  // The caller vouches for `file`; the files it includes must lie inside the
  // content folder.
  void addFile(const std::string& file);
  // The text of a scene file, labelled as its file in errors. With finish(),
  // the whole loader on bytes from anywhere (a fuzzer can call these).
  void addText(const std::string& text, const std::string& label);
  // A document parsed from a text that nests at most kMaxJsonDepth deep.
  void addJson(const nlohmann::json& doc, const std::string& label);
  // Fills every field; call once after all files are added.
  void finish();

  const std::vector<std::string>& errors() const { return errors_; }

  Object* resolve(const std::string& path) override;
  Object* remap(Object* o) override { return o; }

  // A picture a field names (a Sprite field or a list of them), for the
  // content check.
  struct PictureRef {
    std::string file, objectPath, field, path;
  };
  const std::vector<PictureRef>& pictures() const { return pictures_; }

 private:
  struct PendingField {
    Component* comp;
    nlohmann::json value;
    std::string key;
    std::string file;
    std::string objectPath;
  };
  void addObjects(const nlohmann::json& list, Object* parent, const std::string& file,
                  size_t depth);
  void addObject(const nlohmann::json& j, Object* parent, const std::string& file, size_t depth);
  void include(const nlohmann::json& j, Object* parent, const std::string& file, size_t depth);
  void error(const std::string& file, const std::string& obj, const std::string& what);
  // Reads and parses `file`; on failure the error names `from` (the
  // including file and object), or the file itself at the top.
  bool readFile(const std::string& file, nlohmann::json& out, const std::string& fromFile,
                const std::string& fromObject);
  bool parseText(const std::string& text, nlohmann::json& out, std::string& why);
  // "a.json -> b.json -> c.json": the files being read now.
  std::string chain() const;

  Scene& scene_;
  std::string contentDir_;
  std::vector<PendingField> pending_;
  std::vector<std::string> errors_;
  std::vector<std::string> includeStack_;
  std::vector<PictureRef> pictures_;
  size_t objects_ = 0, includes_ = 0;
  bool full_ = false;  // a limit was passed: nothing more is added
};

// Maps references inside a copied subtree onto the copy.
class CopyRemap : public RefContext {
 public:
  std::map<const Object*, Object*> map;
  Object* resolve(const std::string&) override { return nullptr; }
  Object* remap(Object* o) override {
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  }
};

}  // namespace kf
