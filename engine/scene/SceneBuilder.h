// Builds objects from scene files. Objects are made first and their fields
// filled after, so a reference may name an object that comes later in the
// file or in another included file. Every error is collected with the file,
// the object path and the field, so one check reports them all.
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace kf {

class SceneBuilder : public RefContext {
 public:
  SceneBuilder(Scene& scene, std::string contentDir)
      : scene_(scene), contentDir_(std::move(contentDir)) {}

  // Adds the roots of `file` (relative to the content folder) to the scene.
  void addFile(const std::string& file);
  void addJson(const nlohmann::json& doc, const std::string& label);
  // Fills every field; call once after all files are added.
  void finish();

  const std::vector<std::string>& errors() const { return errors_; }

  Object* resolve(const std::string& path) override;
  Object* remap(Object* o) override { return o; }

 private:
  struct PendingField {
    Component* comp;
    nlohmann::json value;
    std::string key;
    std::string file;
    std::string objectPath;
  };
  void addObjects(const nlohmann::json& list, Object* parent, const std::string& file);
  void addObject(const nlohmann::json& j, Object* parent, const std::string& file);
  void error(const std::string& file, const std::string& obj, const std::string& what);
  nlohmann::json readFile(const std::string& file, bool& ok);

  Scene& scene_;
  std::string contentDir_;
  std::vector<PendingField> pending_;
  std::vector<std::string> errors_;
  std::vector<std::string> includeStack_;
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
