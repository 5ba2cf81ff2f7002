/*
 * Builds scene objects from JSON in two passes. Adding a file or a text creates the objects and
 * components at once, following children and includes recursively, and queues the components' keys
 * in pending_. finish() then loads the queued values, so a reference may point to an object that
 * comes later or from another file; it has to be called after the last addition. Problems in the
 * content are gathered in errors_, so that one run can report many of them. Passing a limit on
 * nesting, includes or objects sets full_, which stops the creation of further objects.
 */
#include "engine/scene/SceneBuilder.h"

#include <new>

#include "engine/core/Files.h"

namespace kf {

// Adds one message; an empty obj means the problem belongs to the file as a whole. The list ends
// at kMaxSceneErrors + 1 entries: the one past the limit says that the rest are left out, and
// later calls return at once.
void SceneBuilder::error(const std::string& file, const std::string& obj, const std::string& what) {
  if (errors_.size() > kMaxSceneErrors) return;
  if (errors_.size() == kMaxSceneErrors) {
    errors_.push_back(file + ": (file): more than " + std::to_string(kMaxSceneErrors) +
                      " errors; the rest are not shown");
    full_ = true;
    return;
  }
  errors_.push_back(file + ": " + (obj.empty() ? std::string("(file)") : obj) + ": " + what);
}

// The files open now, outermost first, as "a.json -> b.json". Empty while the objects of an
// addText() document itself are added, since its label is not put on the stack.
std::string SceneBuilder::chain() const {
  std::string out;
  for (auto& f : includeStack_) out += (out.empty() ? "" : " -> ") + f;
  return out;
}

bool SceneBuilder::parseText(const std::string& text, nlohmann::json& out, std::string& why) {
  // Depth is measured on the raw text, so a document nested too deep is refused before a tree is
  // built from it.
  if (jsonDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
    why = "nested deeper than " + std::to_string(kMaxJsonDepth) + " lists and objects";
    return false;
  }
  try {
    out = nlohmann::json::parse(text);
    return true;
  } catch (const nlohmann::json::exception& e) {
    // Parse errors, and numbers no double holds (1e400).
    why = std::string("not valid JSON: ") + e.what();
    return false;
  }
}

// An empty fromFile marks a file named by the caller. Otherwise a file that cannot be read is
// blamed on the object whose include named it, but bad JSON is blamed on the file itself, where
// the mistake has to be mended.
bool SceneBuilder::readFile(const std::string& file, nlohmann::json& out,
                            const std::string& fromFile, const std::string& fromObject) {
  std::string text, why;
  // The first file is named by the caller (a build list checked when it was
  // read, a test); what content names stays inside the content folder.
  bool read = fromFile.empty()
                  ? readContentFile(contentDir_ + "/" + file, kMaxSceneFileBytes, text, why)
                  : readFolderFile(contentDir_, file, kMaxSceneFileBytes, text, why);
  if (!read) {
    if (fromFile.empty())
      error(file, "", "cannot read the file: " + why);
    else
      error(fromFile, fromObject, "include: cannot read " + file + ": " + why);
    return false;
  }
  try {
    if (!parseText(text, out, why)) {
      error(file, "", why);
      return false;
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory is not a JSON exception, so it passes through parseText() and is
    // turned into a message here.
    error(file, "", "not enough memory to load it");
    return false;
  }
  return true;
}

void SceneBuilder::addFile(const std::string& file) {
  for (auto& f : includeStack_)
    if (f == file) {
      error(file, "", "includes itself");
      return;
    }
  nlohmann::json doc;
  if (!readFile(file, doc, "", "")) return;
  // On the stack only while its objects are added: include() tests this stack for loops, and
  // messages show it.
  includeStack_.push_back(file);
  addJson(doc, file);
  includeStack_.pop_back();
}

void SceneBuilder::addText(const std::string& text, const std::string& label) {
  nlohmann::json doc;
  std::string why;
  if (!parseText(text, doc, why)) {
    error(label, "", why);
    return;
  }
  addJson(doc, label);
}

void SceneBuilder::addJson(const nlohmann::json& doc, const std::string& label) {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    error(label, "", "expected {\"objects\": [...]}");
    return;
  }
  // An unknown key is reported, but the objects are still built, so their own mistakes show up in
  // the same run.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects" && it.key() != "comment")
      error(label, "", "unknown key \"" + it.key() + "\"");
  addObjects(doc["objects"], nullptr, label, 0);
}

// Puts the objects of another file where the entry stands: under the same parent and at the same
// depth, with no object for the entry itself. The caller must have checked that j has the key
// "include", since [] on a const JSON object needs an existing key.
void SceneBuilder::include(const nlohmann::json& j, Object* parent, const std::string& file,
                           size_t depth) {
  std::string where = parent ? parent->path() : "";
  if (!j["include"].is_string()) {
    error(file, where, "include: expected a file path");
    return;
  }
  auto inc = j["include"].get<std::string>();
  // Only files still open count as a loop; the same file may be included twice side by side. Paths
  // are compared as written.
  for (auto& f : includeStack_)
    if (f == inc) {
      error(file, where, "include: " + inc + " includes itself");
      return;
    }
  if (includeStack_.size() >= kMaxIncludeDepth) {
    error(file, where,
          "include: " + inc + ": more than " + std::to_string(kMaxIncludeDepth) + " files deep (" +
              chain() + ")");
    full_ = true;
    return;
  }
  // Counts includes over the builder's whole life, also those that then fail to load. The depth
  // limit alone would not bound the work: ten levels of files that each include the next one twice
  // make 2 + 4 + ... + 1024 = 2046 includes.
  if (++includes_ > kMaxIncludes) {
    error(file, where,
          "include: " + inc + ": more than " + std::to_string(kMaxIncludes) +
              " includes in one scene (" + chain() + ")");
    full_ = true;
    return;
  }
  nlohmann::json doc;
  if (!readFile(inc, doc, file, where)) return;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    error(inc, "", "expected {\"objects\": [...]}");
    return;
  }
  includeStack_.push_back(inc);
  addObjects(doc["objects"], parent, inc, depth);
  includeStack_.pop_back();
}

void SceneBuilder::addObjects(const nlohmann::json& list, Object* parent, const std::string& file,
                              size_t depth) {
  for (auto& j : list) {
    // Tested before each entry, so a limit reached deep down ends the loops of all the levels
    // above it too.
    if (full_) return;
    if (j.is_object() && j.contains("include"))
      include(j, parent, file, depth);
    else
      addObject(j, parent, file, depth);
  }
}

// Creates one object, then its components, then its children. A mistake in one part is reported
// and the rest is still built, so the object may exist although errors were recorded for it.
void SceneBuilder::addObject(const nlohmann::json& j, Object* parent, const std::string& file,
                             size_t depth) {
  std::string where = parent ? parent->path() + "/?" : "?";
  if (!j.is_object()) {
    error(file, where, "expected an object");
    return;
  }
  // Top-level objects have depth 0, so the deepest one allowed has depth kMaxObjectDepth - 1.
  if (depth >= kMaxObjectDepth) {
    error(file, parent ? parent->path() : "",
          "children: nested deeper than " + std::to_string(kMaxObjectDepth) + " objects");
    full_ = true;
    return;
  }
  if (++objects_ > kMaxSceneObjects) {
    error(file, where,
          "more than " + std::to_string(kMaxSceneObjects) + " objects in one scene (" +
              (chain().empty() ? file : chain()) + ")");
    full_ = true;
    return;
  }
  std::string name;
  // An object without a name is reported but still created, with an empty name, so that its other
  // keys and its children are checked too.
  if (j.contains("name") && j["name"].is_string())
    name = j["name"].get<std::string>();
  else
    error(file, where, "name: expected a text");
  Object* o = scene_.create(name, parent);
  std::string path = o->path();
  auto fieldError = [&](const std::string& f, const std::string& what) {
    error(file, path, f + ": " + what);
  };
  // Positions, scales and turns stay where the physics and the drawing can
  // work with them.
  static constexpr NumberRange kPosition{-1e5, 1e5}, kScale{-1e4, 1e4}, kRotation{-1e6, 1e6};
  try {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const auto& k = it.key();
      const auto& v = it.value();
      try {
        // These keys are read elsewhere in this function or carry no data; without the skip they
        // would be reported as unknown.
        if (k == "name" || k == "components" || k == "children" || k == "comment") continue;
        if (k == "tag") {
          o->tag = detail::jsonText(v);
        } else if (k == "active") {
          if (!v.is_boolean()) throw ContentError("expected true or false");
          o->active_ = v.get<bool>();
          Object::treeChanged();
        } else if (k == "keep") {
          if (!v.is_boolean()) throw ContentError("expected true or false");
          o->keepAcrossLoads = v.get<bool>();
        } else if (k == "position") {
          o->localPos_ = detail::jsonVec3(v);
          detail::checkRange(v, kPosition);
        } else if (k == "rotation") {
          o->localRot_ = wrapDegrees(detail::jsonFloat(v));
          // The range applies to the number as written, not to the wrapped angle stored above.
          detail::checkRange(v, kRotation);
        } else if (k == "scale") {
          // One number scales x and y and leaves z at 1: 2 gives {2, 2, 1}.
          if (v.is_number()) {
            float f = detail::jsonFloat(v);
            o->localScale_ = {f, f, 1};
          } else {
            Vec3 s = detail::jsonVec3(v);
            // A scale of two parts has no z, and 1 leaves depth unchanged: [2, 3] gives {2, 3, 1}.
            if (v.size() == 2) s.z = 1;
            o->localScale_ = s;
          }
          detail::checkRange(v, kScale);
        } else {
          throw ContentError("unknown key");
        }
      } catch (const ContentError& e) {
        fieldError(k, e.what());
      }
    }
  } catch (const std::exception& e) {
    // Reached by exceptions other than ContentError. They end the reading of this object's keys,
    // but its components and children still follow.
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
        // The object takes over the component; c only points to it, so the object must live until
        // finish() has run.
        Component* c = o->addComponent(std::move(comp));
        for (auto it = cj.begin(); it != cj.end(); ++it) {
          if (it.key() == "type" || it.key() == "comment") continue;
          // Only queued, since the value may refer to objects not created yet. The parsed document
          // is gone by the time finish() runs, so the entry must hold all that is needed,
          // including the file and path for messages.
          pending_.push_back({c, it.value(), it.key(), file, path});
        }
      }
    }
  }
  if (j.contains("children")) {
    if (!j["children"].is_array())
      fieldError("children", "expected a list");
    else
      addObjects(j["children"], o, file, depth + 1);
  }
}

// Finds an object by its path from a root: "UI/Menu/Play" looks for "Menu/Play" below a root named
// "UI". Roots may share a name, so if one lacks the rest of the path the next is tried; for a name
// alone the first match wins. Finding nothing throws, and finish() reports it for the field being
// loaded.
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

// Second pass: loads the queued values in the order they were read. Each has its own try, so a bad
// one does not keep the others from loading.
void SceneBuilder::finish() {
  for (auto& p : pending_) {
    const ClassInfo* info = p.comp->info;
    std::string label = (info ? info->name : std::string("?")) + "." + p.key;
    try {
      // Every component has this switch, so it is handled before the lookup among the class's
      // registered fields.
      if (p.key == "enabled") {
        if (!p.value.is_boolean()) throw ContentError("expected true or false");
        p.comp->enabled = p.value.get<bool>();
        continue;
      }
      const FieldInfo* f = info ? info->field(p.key) : nullptr;
      if (!f || !f->load) throw ContentError("no such field");
      // Tested before loading, so a number out of range does not reach the component.
      if (f->range) detail::checkRange(p.value, *f->range);
      f->load(p.comp, p.value, *this);
      bool pictures = f->type == FieldType::Sprite ||
                      (f->type == FieldType::List && f->elem == FieldType::Sprite);
      // Notes each picture named, with the place that names it. A single value is wrapped in a
      // list so that one loop serves both forms. This comes after the load, so a value the loader
      // refused is not noted.
      if (pictures)
        for (const auto& v : p.value.is_array() ? p.value : nlohmann::json::array({p.value}))
          if (v.is_string() && !v.get_ref<const std::string&>().empty())
            pictures_.push_back({p.file, p.objectPath, label, v.get<std::string>()});
    } catch (const ContentError& e) {
      error(p.file, p.objectPath, label + ": " + e.what());
    } catch (const std::exception& e) {
      // A custom loader's JSON type error, a too-large list.
      error(p.file, p.objectPath, label + ": " + e.what());
    }
  }
  // Emptied so that another finish() after more additions does not load the same values again.
  pending_.clear();
}

}  // namespace kf
