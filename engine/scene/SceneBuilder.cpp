#include "engine/scene/SceneBuilder.h"

#include <fstream>
#include <sstream>

namespace kf {

void SceneBuilder::error(const std::string& file, const std::string& obj, const std::string& what) {
  errors_.push_back(file + ": " + (obj.empty() ? std::string("(file)") : obj) + ": " + what);
}

nlohmann::json SceneBuilder::readFile(const std::string& file, bool& ok) {
  ok = false;
  std::ifstream in(contentDir_ + "/" + file);
  if (!in) {
    error(file, "", "cannot read the file");
    return {};
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    auto j = nlohmann::json::parse(ss.str());
    ok = true;
    return j;
  } catch (const nlohmann::json::parse_error& e) {
    error(file, "", std::string("not valid JSON: ") + e.what());
    return {};
  }
}

void SceneBuilder::addFile(const std::string& file) {
  for (auto& f : includeStack_)
    if (f == file) {
      error(file, "", "includes itself");
      return;
    }
  bool ok = false;
  auto doc = readFile(file, ok);
  if (!ok) return;
  includeStack_.push_back(file);
  addJson(doc, file);
  includeStack_.pop_back();
}

void SceneBuilder::addJson(const nlohmann::json& doc, const std::string& label) {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    error(label, "", "expected {\"objects\": [...]}");
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects" && it.key() != "comment")
      error(label, "", "unknown key \"" + it.key() + "\"");
  addObjects(doc["objects"], nullptr, label);
}

void SceneBuilder::addObjects(const nlohmann::json& list, Object* parent, const std::string& file) {
  for (auto& j : list) {
    if (j.is_object() && j.contains("include")) {
      if (!j["include"].is_string()) {
        error(file, parent ? parent->path() : "", "include: expected a file path");
        continue;
      }
      auto inc = j["include"].get<std::string>();
      for (auto& f : includeStack_)
        if (f == inc) {
          error(file, parent ? parent->path() : "", "include: " + inc + " includes itself");
          inc.clear();
          break;
        }
      if (inc.empty()) continue;
      if (!std::ifstream(contentDir_ + "/" + inc)) {
        error(file, parent ? parent->path() : "", "include: cannot read " + inc);
        continue;
      }
      bool ok = false;
      auto doc = readFile(inc, ok);
      if (!ok) continue;
      if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error(inc, "", "expected {\"objects\": [...]}");
        continue;
      }
      includeStack_.push_back(inc);
      addObjects(doc["objects"], parent, inc);
      includeStack_.pop_back();
      continue;
    }
    addObject(j, parent, file);
  }
}

void SceneBuilder::addObject(const nlohmann::json& j, Object* parent, const std::string& file) {
  std::string where = parent ? parent->path() + "/?" : "?";
  if (!j.is_object()) {
    error(file, where, "expected an object");
    return;
  }
  std::string name = j.value("name", std::string());
  if (!j.contains("name") || !j["name"].is_string()) error(file, where, "name: expected a text");
  Object* o = scene_.create(name, parent);
  std::string path = o->path();
  auto fieldError = [&](const std::string& f, const std::string& what) {
    error(file, path, f + ": " + what);
  };
  try {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const auto& k = it.key();
      const auto& v = it.value();
      try {
        if (k == "name" || k == "components" || k == "children" || k == "comment") continue;
        if (k == "tag") {
          if (!v.is_string()) throw ContentError("expected a text");
          o->tag = v.get<std::string>();
        } else if (k == "active") {
          if (!v.is_boolean()) throw ContentError("expected true or false");
          o->active_ = v.get<bool>();
        } else if (k == "keep") {
          if (!v.is_boolean()) throw ContentError("expected true or false");
          o->keepAcrossLoads = v.get<bool>();
        } else if (k == "position") {
          o->localPos_ = detail::jsonVec3(v);
        } else if (k == "rotation") {
          o->localRot_ = wrapDegrees(detail::jsonFloat(v));
        } else if (k == "scale") {
          if (v.is_number())
            o->localScale_ = {v.get<float>(), v.get<float>(), 1};
          else {
            Vec3 s = detail::jsonVec3(v);
            if (v.size() == 2) s.z = 1;
            o->localScale_ = s;
          }
        } else {
          throw ContentError("unknown key");
        }
      } catch (const ContentError& e) {
        fieldError(k, e.what());
      }
    }
  } catch (const std::exception& e) {
    error(file, path, e.what());
  }

  if (j.contains("components")) {
    const auto& comps = j["components"];
    if (!comps.is_array()) {
      fieldError("components", "expected a list");
    } else {
      for (auto& cj : comps) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
          fieldError("components", "each component needs a \"type\"");
          continue;
        }
        auto type = cj["type"].get<std::string>();
        auto comp = Registry::get().create(type);
        if (!comp) {
          fieldError("components", "unknown component type \"" + type + "\"");
          continue;
        }
        Component* c = o->addComponent(std::move(comp));
        for (auto it = cj.begin(); it != cj.end(); ++it) {
          if (it.key() == "type" || it.key() == "comment") continue;
          pending_.push_back({c, it.value(), it.key(), file, path});
        }
      }
    }
  }
  if (j.contains("children")) {
    if (!j["children"].is_array())
      fieldError("children", "expected a list");
    else
      addObjects(j["children"], o, file);
  }
}

Object* SceneBuilder::resolve(const std::string& path) {
  auto slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (Object* r : scene_.roots) {
    if (r->name != first) continue;
    if (slash == std::string::npos) return r;
    if (Object* o = r->find(path.substr(slash + 1))) return o;
  }
  throw ContentError("no object \"" + path + "\"");
}

void SceneBuilder::finish() {
  for (auto& p : pending_) {
    const ClassInfo* info = p.comp->info;
    std::string label = (info ? info->name : std::string("?")) + "." + p.key;
    try {
      if (p.key == "enabled") {
        if (!p.value.is_boolean()) throw ContentError("expected true or false");
        p.comp->enabled = p.value.get<bool>();
        continue;
      }
      const FieldInfo* f = info ? info->field(p.key) : nullptr;
      if (!f || !f->load) throw ContentError("no such field");
      f->load(p.comp, p.value, *this);
    } catch (const ContentError& e) {
      error(p.file, p.objectPath, label + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
      error(p.file, p.objectPath, label + ": " + e.what());
    }
  }
  pending_.clear();
}

}  // namespace kf
