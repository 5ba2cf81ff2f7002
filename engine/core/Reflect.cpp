#include "engine/core/Reflect.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Object.h"

namespace kf {

ArgKind argKind(const Arg& a) {
  switch (a.index()) {
    case 1:
      return ArgKind::Int;
    case 2:
      return ArgKind::Float;
    case 3:
      return ArgKind::Bool;
    case 4:
      return ArgKind::String;
    default:
      return ArgKind::None;
  }
}

const ClassInfo* ClassInfo::base() const {
  if (baseType == typeid(void)) return nullptr;
  return Registry::get().find(baseType);
}

const FieldInfo* ClassInfo::field(const std::string& n) const {
  for (const ClassInfo* c = this; c; c = c->base())
    for (auto& f : c->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* ClassInfo::op(const std::string& n, ArgKind k) const {
  auto isNumber = [](ArgKind a) { return a == ArgKind::Int || a == ArgKind::Float; };
  const OpInfo* sameName = nullptr;
  const OpInfo* numeric = nullptr;
  const OpInfo* none = nullptr;
  for (const ClassInfo* c = this; c; c = c->base())
    for (auto& o : c->ops) {
      if (o.name != n) continue;
      if (o.arg == k) return &o;
      if (!numeric && isNumber(k) && isNumber(o.arg)) numeric = &o;
      if (!none && o.arg == ArgKind::None) none = &o;
      if (!sameName) sameName = &o;
    }
  if (numeric) return numeric;
  if (none) return none;
  return sameName;
}

bool ClassInfo::isA(const ClassInfo* other) const {
  for (const ClassInfo* c = this; c; c = c->base())
    if (c == other) return true;
  return false;
}

Registry& Registry::get() {
  static Registry r;
  return r;
}

namespace {
std::string describe(std::type_index type, const std::string& source) {
  int status = 0;
  char* plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && plain ? plain : type.name();
  std::free(plain);
  return out + " (" + (source.empty() ? "registered by code" : source) + ")";
}
}  // namespace

ClassInfo& Registry::add(const std::string& name, std::type_index type, const std::string& source) {
  auto& slot = byName_[name];
  if (slot)
    throw std::logic_error("class \"" + name + "\" is registered twice: " +
                           describe(slot->type, slot->source) + " and " + describe(type, source));
  slot = std::make_unique<ClassInfo>();
  slot->name = name;
  slot->source = source;
  slot->type = type;
  byType_[type] = slot.get();
  return *slot;
}

const ClassInfo* Registry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> Registry::create(const std::string& name) const {
  const ClassInfo* c = find(name);
  if (!c || !c->create) return nullptr;
  auto comp = c->create();
  comp->info = c;
  return comp;
}

namespace detail {

Object* resolveRef(const nlohmann::json& j, RefContext& ctx) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) throw ContentError("expected the path of an object");
  auto path = j.get<std::string>();
  if (path.empty()) return nullptr;
  return ctx.resolve(path);
}

Component* findComponent(Object* o, std::type_index t) {
  if (!o) return nullptr;
  const ClassInfo* want = Registry::get().find(t);
  for (auto& c : o->components()) {
    if (std::type_index(typeid(*c)) == t) return c.get();
    if (want && c->info && c->info->isA(want)) return c.get();
  }
  return nullptr;
}

Component* resolveComponent(const nlohmann::json& j, RefContext& ctx, std::type_index t,
                            const char*) {
  Object* o = resolveRef(j, ctx);
  if (!o) return nullptr;
  Component* c = findComponent(o, t);
  if (!c) {
    const ClassInfo* want = Registry::get().find(t);
    throw ContentError("object " + o->path() + " has no " +
                       (want ? want->name : std::string("such")) + " component");
  }
  return c;
}

Object* ownerOf(Component* c) { return c ? c->object : nullptr; }

float jsonFloat(const nlohmann::json& j) {
  if (!j.is_number()) throw ContentError("expected a number");
  return j.get<float>();
}

Vec2 jsonVec2(const nlohmann::json& j) {
  if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number())
    throw ContentError("expected [x, y]");
  return {j[0].get<float>(), j[1].get<float>()};
}

Vec3 jsonVec3(const nlohmann::json& j) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) throw ContentError("expected [x, y, z]");
  for (auto& e : j)
    if (!e.is_number()) throw ContentError("expected [x, y, z]");
  return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
}

Color jsonColor(const nlohmann::json& j) {
  if (j.is_string()) {
    auto s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) throw ContentError("expected a colour \"#rrggbb\"");
    if (s[0] != '#') throw ContentError("expected a colour \"#rrggbb\"");
    auto hex = [&](size_t i) {
      size_t used = 0;
      int v = 0;
      try {
        v = std::stoi(s.substr(i, 2), &used, 16);
      } catch (...) {
        used = 0;
      }
      if (used != 2) throw ContentError("bad colour " + s);
      return v / 255.0f;
    };
    return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4) throw ContentError("expected [r, g, b, a]");
  for (auto& e : j)
    if (!e.is_number()) throw ContentError("expected [r, g, b, a]");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
          j.size() > 3 ? j[3].get<float>() : 1.0f};
}

}  // namespace detail
}  // namespace kf
