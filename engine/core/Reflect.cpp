/*
 * Keeps the process-wide table of component classes, finds their fields and operations by name
 * along the chain of bases, and turns JSON into checked engine values. The header's registration
 * templates enter classes through Registry::add during static initialisation, and lookups and
 * creation then read the same two maps, which take no lock. The field loaders built by those
 * templates call the converters in detail, which throw ContentError on bad content. Numbers from
 * scripts and bindings go through the clamping functions instead, which never throw. Picture paths
 * are interned apart from all this, in a pool with its own mutex.
 */
#include "engine/core/Reflect.h"

#include <cxxabi.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_set>

#include "engine/core/Files.h"
#include "engine/core/Object.h"

namespace kf {

namespace {
// Every picture path named so far. A set's strings stay where they are as it grows; the set is
// never freed, so a path outlives whatever holds it, statics included.
struct PathPool {
  std::mutex m;
  std::unordered_set<std::string> paths;
};
PathPool& pathPool() {
  static PathPool* pool = new PathPool;
  return *pool;
}
}  // namespace

// An empty path leaves the pointer null, so it equals a default-constructed path and takes no
// lock.
PicturePath::PicturePath(std::string_view path) {
  if (path.empty()) return;
  PathPool& pool = pathPool();
  std::lock_guard lock(pool.m);
  // emplace returns the string already in the set when the path is a duplicate, which is what lets
  // equality compare pointers. Reading it later needs no lock, since pooled strings are never
  // changed or removed.
  s_ = &*pool.paths.emplace(path).first;
}

const std::string& PicturePath::none() {
  static const std::string empty;
  return empty;
}

// The case numbers are positions in the Arg variant, so the two must change together: an Arg
// holding a float has index 2.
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
  if (const ClassInfo* b = base_.load(std::memory_order_relaxed)) return b;
  if (baseType == typeid(void)) return nullptr;
  const ClassInfo* b = Registry::get().find(baseType);
  // Only a successful lookup is kept; a base not registered yet is looked up again on the next
  // call. Threads that race here find and store the same pointer.
  if (b) base_.store(b, std::memory_order_relaxed);
  return b;
}

// Goes from the class towards its bases, so a derived field hides a base field of the same name.
// The result points into the `fields` vector and holds only while no field is added to it.
const FieldInfo* ClassInfo::field(const std::string& n) const {
  for (const ClassInfo* c = this; c; c = c->base())
    for (auto& f : c->fields)
      if (f.name == n) return &f;
  return nullptr;
}

// An exact match anywhere in the chain beats a looser one nearer the class: for an Int, a base's
// op taking Int wins over a derived op taking Float. Within each fallback the most derived op is
// kept.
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
  // Last resort: the op takes another kind of argument, which ClassBuilder::convert then turns
  // into the op's type or its default value.
  return sameName;
}

bool ClassInfo::isA(const ClassInfo* other) const {
  for (const ClassInfo* c = this; c; c = c->base())
    if (c == other) return true;
  return false;
}

// Built on first use, so registrars in other files can call it during static initialisation in
// whatever order they run.
Registry& Registry::get() {
  static Registry r;
  return r;
}

namespace {
std::string describe(std::type_index type, const std::string& source) {
  int status = 0;
  char* plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && plain ? plain : type.name();
  // The demangled name is a malloc'd buffer owned by the caller, released once copied; free
  // accepts the null of a failed call.
  std::free(plain);
  return out + " (" + (source.empty() ? "registered by code" : source) + ")";
}
}  // namespace

ClassInfo& Registry::add(const std::string& name, std::type_index type, const std::string& source) {
  auto& slot = byName_[name];
  if (slot)
    throw std::logic_error("class \"" + name + "\" is registered twice: " +
                           describe(slot->type, slot->source) + " and " + describe(type, source));
  // The entry lives on the heap, so the returned reference and the borrowed pointer in `byType_`
  // stay valid as the maps grow.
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
  // Set after construction, so a component's constructor cannot rely on `info`.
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

// Returns the first match in component order. With class info on both sides a derived component
// satisfies a request for its base; without it only the exact type matches.
Component* findComponent(Object* o, std::type_index t) {
  if (!o) return nullptr;
  const ClassInfo* want = Registry::get().find(t);
  for (auto& c : o->components()) {
    // A registered component's info is its own class's: no type name to compare.
    if (want && c->info) {
      if (c->info->isA(want)) return c.get();
      continue;
    }
    const Component& comp = *c;
    if (std::type_index(typeid(comp)) == t) return c.get();
  }
  return nullptr;
}

Component* resolveComponent(const nlohmann::json& j, RefContext& ctx, std::type_index t,
                            const char*) {
  Object* o = resolveRef(j, ctx);
  if (!o) return nullptr;
  Component* c = findComponent(o, t);
  // A reference to nothing is allowed and gives null, but an object lacking the component is a
  // content error.
  if (!c) {
    const ClassInfo* want = Registry::get().find(t);
    throw ContentError("object " + o->path() + " has no " +
                       (want ? want->name : std::string("such")) + " component");
  }
  return c;
}

Object* ownerOf(Component* c) { return c ? c->object : nullptr; }

namespace {
std::string shortNumber(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}
}  // namespace

float jsonFloat(const nlohmann::json& j) {
  if (!j.is_number()) throw ContentError("expected a number");
  double d = j.get<double>();
  // Checked before narrowing, because converting a double beyond float's range is undefined; 1e39
  // is refused here.
  if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX))
    throw ContentError(shortNumber(d) + " is too large a number");
  return float(d);
}

int jsonInt(const nlohmann::json& j) {
  if (!j.is_number()) throw ContentError("expected a whole number");
  if (j.is_number_integer()) {
    // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would become
    // -1 and pass.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(INT_MAX)
                               : j.get<int64_t>() < INT_MIN || j.get<int64_t>() > INT_MAX)
      throw ContentError(j.dump() + " is out of range (whole numbers from " +
                         std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) + ")");
    return int(j.get<int64_t>());
  }
  double d = j.get<double>();
  // Written as a negated range test so that NaN, which fails every comparison, is refused too.
  if (!(d >= double(INT_MIN) && d <= double(INT_MAX)))
    throw ContentError(shortNumber(d) + " is out of range (whole numbers from " +
                       std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) + ")");
  // A fractional form with a whole value passes: 3.0 gives 3, while 2.5 is refused.
  if (d != std::floor(d)) throw ContentError("expected a whole number, found " + shortNumber(d));
  return int(d);
}

// Both int limits are exact as doubles, so the cast is defined after clamping: 1e12 becomes
// 2147483647.
int clampToInt(double d) {
  if (std::isnan(d)) return 0;
  return int(std::clamp(d, double(INT_MIN), double(INT_MAX)));
}

// NaN stays NaN, unlike in clampToInt, and infinities become the largest finite floats.
float clampToFloat(double d) {
  if (std::isnan(d)) return float(d);
  return float(std::clamp(d, -double(FLT_MAX), double(FLT_MAX)));
}

// Looks at a number, a list, and lists inside that list, but no deeper; other values are skipped,
// not refused. With `lo` 0, a value of 0 passes unless `aboveLo` is set.
void checkRange(const nlohmann::json& j, const NumberRange& r) {
  auto one = [&](const nlohmann::json& e) {
    if (!e.is_number()) return;
    double d = e.get<double>();
    bool low = r.aboveLo ? !(d > r.lo) : !(d >= r.lo);
    if (low || !(d <= r.hi))
      throw ContentError(shortNumber(d) + " is out of range (" + (r.aboveLo ? "above " : "from ") +
                         shortNumber(r.lo) + " to " + shortNumber(r.hi) + ")");
  };
  one(j);
  if (!j.is_array()) return;
  for (auto& e : j) {
    one(e);
    if (e.is_array())
      for (auto& f : e) one(f);
  }
}

std::string jsonText(const nlohmann::json& j) {
  if (!j.is_string()) throw ContentError("expected a text");
  const auto& s = j.get_ref<const std::string&>();
  size_t chars = 0;
  // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): the two bytes C3 A9 count
  // as one.
  for (char c : s) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (chars > kMaxTextChars)
    throw ContentError("a text of " + std::to_string(chars) + " characters, more than " +
                       std::to_string(kMaxTextChars));
  return s;
}

std::string jsonPicturePath(const nlohmann::json& j) {
  if (!j.is_string()) throw ContentError("expected the path of a picture");
  const auto& s = j.get_ref<const std::string&>();
  if (s.empty()) return s;
  // relativePathProblem gives the reason a path is refused, and an empty string when there is
  // none.
  if (std::string why = relativePathProblem(s); !why.empty())
    throw ContentError("picture \"" + s + "\" is " + why +
                       " (pictures are named inside the content folder)");
  return s;
}

// Items after the second are ignored, so [1, 2, 3] gives (1, 2).
Vec2 jsonVec2(const nlohmann::json& j) {
  if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number())
    throw ContentError("expected [x, y]");
  return {jsonFloat(j[0]), jsonFloat(j[1])};
}

Vec3 jsonVec3(const nlohmann::json& j) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) throw ContentError("expected [x, y, z]");
  for (auto& e : j)
    if (!e.is_number()) throw ContentError("expected [x, y, z]");
  // A two-number list is accepted, with z set to 0.
  return {jsonFloat(j[0]), jsonFloat(j[1]), j.size() > 2 ? jsonFloat(j[2]) : 0.0f};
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
      // stoi stops at the first character that is not a digit, so "1g" uses one character and is
      // refused. For a good pair, "80" gives 128 / 255, about 0.502.
      if (used != 2) throw ContentError("bad colour " + s);
      return v / 255.0f;
    };
    return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4) throw ContentError("expected [r, g, b, a]");
  for (auto& e : j)
    if (!e.is_number()) throw ContentError("expected [r, g, b, a]");
  // List components are taken as given, neither divided by 255 nor clamped; a missing alpha means
  // opaque.
  return {jsonFloat(j[0]), jsonFloat(j[1]), jsonFloat(j[2]), j.size() > 3 ? jsonFloat(j[3]) : 1.0f};
}

}  // namespace detail
}  // namespace kf
