// Reflection: every component class registers its fields and operations by
// name. One registry serves scene loading, interface bindings, delayed calls
// and play scripts, so a name written in a scene file, a button binding or a
// script means the same thing everywhere.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#if __has_include(<source_location>)
#include <source_location>
#endif
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace kf {

class Object;
class Component;

// A picture's path, interned: equal paths are one string kept for the life of the program, so
// copying a path copies a pointer and comparing two compares pointers (the draw list copies one
// per item per frame, and a still screen is found by comparing lists). Read as a string.
class PicturePath {
 public:
  PicturePath() = default;
  explicit PicturePath(std::string_view path);
  PicturePath(const std::string& path) : PicturePath(std::string_view(path)) {}
  PicturePath(const char* path) : PicturePath(std::string_view(path)) {}
  const std::string& str() const { return s_ ? *s_ : none(); }
  operator const std::string&() const { return str(); }
  bool empty() const { return !s_; }
  bool operator==(const PicturePath& o) const { return s_ == o.s_; }
  friend bool operator==(const PicturePath& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const PicturePath& a, const char* b) { return a.str() == b; }
  friend std::ostream& operator<<(std::ostream& os, const PicturePath& p) { return os << p.str(); }

 private:
  static const std::string& none();
  const std::string* s_ = nullptr;  // null for the empty path
};

// A picture: the path of an SVG under content/, empty for none.
struct Sprite {
  PicturePath path;
  bool empty() const { return path.empty(); }
  bool operator==(const Sprite&) const = default;
};

// A value as scripts and bindings see it.
using Value = std::variant<std::monostate, double, bool, std::string, Object*>;

// The argument of an operation called by name.
using Arg = std::variant<std::monostate, int, float, bool, std::string>;
enum class ArgKind { None, Int, Float, Bool, String };
ArgKind argKind(const Arg& a);

// A bad scene file, object or field. The message names all three.
struct ContentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Turns an object path of a scene file into the object (loading) and maps a
// reference inside a copied subtree onto the copy (copying).
class RefContext {
 public:
  virtual ~RefContext() = default;
  // Loading: a path of names, "" or null for none. Throws ContentError when
  // the path names nothing.
  virtual Object* resolve(const std::string& path) = 0;
  // Copying: the copy of `o` when it lies in the copied subtree, else `o`.
  virtual Object* remap(Object* o) = 0;
};

enum class FieldType {
  Int,
  Float,
  Bool,
  String,
  Vec2,
  Vec3,
  Color,
  Sprite,
  ObjectRef,
  ComponentRef,
  List
};

// The numbers a field takes from a scene file: from `lo` (or above it, when
// `aboveLo`) to `hi`. Each number of a value (a whole list of points too) is
// held to it, so content that would upset the physics or the drawing is an
// error of its file, object and field, never an assertion deep in a library.
struct NumberRange {
  double lo = 0, hi = 0;
  bool aboveLo = false;
};

// The longest text a scene file may give a field, in characters.
constexpr size_t kMaxTextChars = 10000;
// The longest list a scene file may give a field (polygon points, ids).
constexpr size_t kMaxListItems = 10000;

struct FieldInfo {
  std::string name;
  FieldType type = FieldType::Int;
  FieldType elem = FieldType::Int;  // for lists
  std::string refClass;             // for component references
  bool isStatic = false;
  std::optional<NumberRange> range;  // none: any number the field's type holds
  std::function<void(Component*, const nlohmann::json&, RefContext&)> load;
  std::function<Value(Component*)> get;
  std::function<void(Component*, const Value&)> set;   // scalars only
  std::function<void(Component*, RefContext&)> remap;  // references only
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component*, const Arg&)> call;
};

struct ClassInfo {
  std::string name;
  std::string source;  // the file that registered it
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);  // typeid(void): no reflected base
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;

  const FieldInfo* field(const std::string& n) const;  // searches the bases too
  // With an argument of kind `k`: the op of that name taking `k`, else one
  // taking a number when `k` is a number, else the op with no argument.
  const OpInfo* op(const std::string& n, ArgKind k = ArgKind::None) const;
  bool isA(const ClassInfo* other) const;
  // Looked up when first needed, so that a base registered in another file (static
  // initialisation order is not defined across files) is always found; kept once found.
  const ClassInfo* base() const;

 private:
  mutable std::atomic<const ClassInfo*> base_{nullptr};
};

class Registry {
 public:
  static Registry& get();
  // A name stands for one class: a second registration of it throws
  // std::logic_error naming both (their types and files) instead of quietly
  // mixing two classes' fields under one name.
  ClassInfo& add(const std::string& name, std::type_index type, const std::string& source = "");
  const ClassInfo* find(const std::string& name) const;
  const ClassInfo* find(std::type_index type) const;
  const std::map<std::string, std::unique_ptr<ClassInfo>>& all() const { return byName_; }
  std::unique_ptr<Component> create(const std::string& name) const;

 private:
  std::map<std::string, std::unique_ptr<ClassInfo>> byName_;
  std::unordered_map<std::type_index, ClassInfo*> byType_;  // hashed: no name compares
};

// ---- Field traits: how each member type loads, reads, writes and remaps ----

namespace detail {

template <class T>
struct FieldTraits;  // undefined for types the engine cannot reflect

Object* resolveRef(const nlohmann::json& j, RefContext& ctx);
Component* findComponent(Object* o, std::type_index t);
Component* resolveComponent(const nlohmann::json& j, RefContext& ctx, std::type_index t,
                            const char* cls);
Object* ownerOf(Component* c);

// A number of a float field: finite and within a float's range.
float jsonFloat(const nlohmann::json& j);
// Throws ContentError unless every number of `j` (a number, a list of
// numbers or a list of such lists) lies within `r`.
void checkRange(const nlohmann::json& j, const NumberRange& r);
// A whole number within an int's range (a number with a point is refused).
int jsonInt(const nlohmann::json& j);
// A number of a script or a binding turned into a field's type: out-of-range
// values are held at the type's ends instead of being undefined.
int clampToInt(double d);
float clampToFloat(double d);
Vec2 jsonVec2(const nlohmann::json& j);
Vec3 jsonVec3(const nlohmann::json& j);
Color jsonColor(const nlohmann::json& j);
// A text of at most kMaxTextChars characters.
std::string jsonText(const nlohmann::json& j);
// The path of a picture inside the content folder.
std::string jsonPicturePath(const nlohmann::json& j);

inline double valueNumber(const Value& v) {
  if (auto d = std::get_if<double>(&v)) return *d;
  if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return 0;
}

template <>
struct FieldTraits<int> {
  static constexpr FieldType type = FieldType::Int;
  static void load(int& f, const nlohmann::json& j, RefContext&) { f = jsonInt(j); }
  static Value get(const int& f) { return double(f); }
  static void set(int& f, const Value& v) { f = clampToInt(valueNumber(v)); }
};
template <>
struct FieldTraits<float> {
  static constexpr FieldType type = FieldType::Float;
  static void load(float& f, const nlohmann::json& j, RefContext&) { f = jsonFloat(j); }
  static Value get(const float& f) { return double(f); }
  static void set(float& f, const Value& v) { f = clampToFloat(valueNumber(v)); }
};
template <>
struct FieldTraits<bool> {
  static constexpr FieldType type = FieldType::Bool;
  static void load(bool& f, const nlohmann::json& j, RefContext&) {
    if (j.is_boolean())
      f = j.get<bool>();
    else if (j.is_number())
      f = j.get<double>() != 0;
    else
      throw ContentError("expected true or false");
  }
  static Value get(const bool& f) { return f; }
  static void set(bool& f, const Value& v) { f = valueNumber(v) != 0; }
};
template <>
struct FieldTraits<std::string> {
  static constexpr FieldType type = FieldType::String;
  static void load(std::string& f, const nlohmann::json& j, RefContext&) { f = jsonText(j); }
  static Value get(const std::string& f) { return f; }
  static void set(std::string& f, const Value& v) {
    if (auto s = std::get_if<std::string>(&v)) f = *s;
  }
};
template <>
struct FieldTraits<Vec2> {
  static constexpr FieldType type = FieldType::Vec2;
  static void load(Vec2& f, const nlohmann::json& j, RefContext&) { f = jsonVec2(j); }
};
template <>
struct FieldTraits<Vec3> {
  static constexpr FieldType type = FieldType::Vec3;
  static void load(Vec3& f, const nlohmann::json& j, RefContext&) { f = jsonVec3(j); }
};
template <>
struct FieldTraits<Color> {
  static constexpr FieldType type = FieldType::Color;
  static void load(Color& f, const nlohmann::json& j, RefContext&) { f = jsonColor(j); }
};
template <>
struct FieldTraits<Sprite> {
  static constexpr FieldType type = FieldType::Sprite;
  static void load(Sprite& f, const nlohmann::json& j, RefContext&) {
    if (j.is_null()) {
      f = {};
      return;
    }
    f.path = jsonPicturePath(j);
  }
};
template <>
struct FieldTraits<Object*> {
  static constexpr FieldType type = FieldType::ObjectRef;
  static void load(Object*& f, const nlohmann::json& j, RefContext& ctx) { f = resolveRef(j, ctx); }
  static Value get(Object* const& f) { return f; }
  static void remap(Object*& f, RefContext& ctx) { f = ctx.remap(f); }
};
template <class C>
struct ComponentRefTraits {
  static constexpr FieldType type = FieldType::ComponentRef;
  static void load(C*& f, const nlohmann::json& j, RefContext& ctx) {
    f = static_cast<C*>(resolveComponent(j, ctx, typeid(C), nullptr));
  }
  static Value get(C* const& f) { return f ? ownerOf(f) : nullptr; }
  static void remap(C*& f, RefContext& ctx) {
    if (!f) return;
    Object* o = ctx.remap(ownerOf(f));
    if (o != ownerOf(f)) f = static_cast<C*>(findComponent(o, typeid(C)));
  }
};
template <class C>
requires std::is_base_of_v<Component, C>
struct FieldTraits<C*> : ComponentRefTraits<C> {
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static constexpr FieldType type = FieldType::List;
  static constexpr FieldType elem = FieldTraits<E>::type;
  static void load(std::vector<E>& f, const nlohmann::json& j, RefContext& ctx) {
    if (!j.is_array()) throw ContentError("expected a list");
    if (j.size() > kMaxListItems)
      throw ContentError("a list of " + std::to_string(j.size()) + " items, more than " +
                         std::to_string(kMaxListItems));
    f.clear();
    for (size_t i = 0; i < j.size(); ++i) {
      E e{};
      try {
        FieldTraits<E>::load(e, j[i], ctx);
      } catch (const ContentError& err) {
        throw ContentError("[" + std::to_string(i) + "]: " + err.what());
      }
      f.push_back(e);
    }
  }
  static void remap(std::vector<E>& f, RefContext& ctx) {
    if constexpr (requires(E e) { FieldTraits<E>::remap(e, ctx); })
      for (auto& e : f) FieldTraits<E>::remap(e, ctx);
  }
};

}  // namespace detail

// Fills one ClassInfo. Used inside KF_REGISTER blocks:
//   KF_REGISTER(Walker) {
//     c.field("speed", &Walker::speed);
//     c.op("goLeft", &Walker::goLeft);
//     c.op("die", &Walker::dieAt);            // one argument: int, float, bool, string
//     c.staticField("instance", &Walker::instance);
//   }
template <class C>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // Bounds of the field registered last: numbers from lo to hi, or above lo
  // (never lo itself) to hi.
  ClassBuilder& within(double lo, double hi) {
    info_.fields.back().range = NumberRange{lo, hi, false};
    return *this;
  }
  ClassBuilder& above(double lo, double hi) {
    info_.fields.back().range = NumberRange{lo, hi, true};
    return *this;
  }

  template <class B>
  ClassBuilder& base() {
    info_.baseType = typeid(B);
    return *this;
  }

  template <class T>
  ClassBuilder& field(const char* name, T C::*member) {
    return addField<T>(name, [member](C& c) -> T& { return c.*member; });
  }
  // A field of a part the class holds by value (a plain struct of state and steps that several
  // classes share): scenes and scripts name it as the class's own field.
  template <class P, class T>
  ClassBuilder& field(const char* name, P C::*part, T P::*member) {
    return addField<T>(name, [part, member](C& c) -> T& { return (c.*part).*member; });
  }

  // A process-wide value that scripts can read (and write) by name.
  template <class T>
  ClassBuilder& staticField(const char* name, T* ptr) {
    using Tr = detail::FieldTraits<T>;
    FieldInfo f;
    f.name = name;
    f.type = Tr::type;
    f.isStatic = true;
    if constexpr (requires(const T& t) { Tr::get(t); })
      f.get = [ptr](Component*) { return Tr::get(*ptr); };
    if constexpr (requires(T & t, const Value& v) { Tr::set(t, v); })
      f.set = [ptr](Component*, const Value& v) { Tr::set(*ptr, v); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A static pointer to a component (the `instance` statics).
  template <class T>
  requires std::is_base_of_v<Component, T> ClassBuilder& staticField(const char* name, T** ptr) {
    FieldInfo f;
    f.name = name;
    f.type = FieldType::ComponentRef;
    f.isStatic = true;
    f.get = [ptr](Component*) -> Value {
      return *ptr ? detail::ownerOf(*ptr) : static_cast<Object*>(nullptr);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A field with its own loader (enumerations, structured values).
  ClassBuilder& custom(const char* name,
                       std::function<void(C&, const nlohmann::json&, RefContext&)> load,
                       std::function<Value(C&)> get = {}) {
    FieldInfo f;
    f.name = name;
    f.type = FieldType::String;
    f.load = [load](Component* c, const nlohmann::json& j, RefContext& ctx) {
      load(*static_cast<C*>(c), j, ctx);
    };
    if (get) f.get = [get](Component* c) { return get(*static_cast<C*>(c)); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  ClassBuilder& op(const char* name, void (C::*fn)()) {
    info_.ops.push_back(
        {name, ArgKind::None, [fn](Component* c, const Arg&) { (static_cast<C*>(c)->*fn)(); }});
    return *this;
  }
  template <class A>
  ClassBuilder& op(const char* name, void (C::*fn)(A)) {
    using D = std::decay_t<A>;
    ArgKind k;
    if constexpr (std::is_same_v<D, int>)
      k = ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
      k = ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>)
      k = ArgKind::Bool;
    else
      k = ArgKind::String;
    info_.ops.push_back(
        {name, k, [fn](Component* c, const Arg& a) { (static_cast<C*>(c)->*fn)(convert<D>(a)); }});
    return *this;
  }

 private:
  template <class T, class At>
  ClassBuilder& addField(const char* name, At at) {
    using Tr = detail::FieldTraits<T>;
    FieldInfo f;
    f.name = name;
    f.type = Tr::type;
    if constexpr (requires { Tr::elem; }) f.elem = Tr::elem;
    f.load = [at](Component* c, const nlohmann::json& j, RefContext& ctx) {
      Tr::load(at(*static_cast<C*>(c)), j, ctx);
    };
    if constexpr (requires(const T& t) { Tr::get(t); })
      f.get = [at](Component* c) { return Tr::get(at(*static_cast<C*>(c))); };
    if constexpr (requires(T & t, const Value& v) { Tr::set(t, v); })
      f.set = [at](Component* c, const Value& v) { Tr::set(at(*static_cast<C*>(c)), v); };
    if constexpr (requires(T & t, RefContext & r) { Tr::remap(t, r); })
      f.remap = [at](Component* c, RefContext& ctx) { Tr::remap(at(*static_cast<C*>(c)), ctx); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class D>
  static D convert(const Arg& a) {
    if constexpr (std::is_same_v<D, std::string>) {
      if (auto s = std::get_if<std::string>(&a)) return *s;
      return {};
    } else {
      if (auto i = std::get_if<int>(&a)) return D(*i);
      if (auto f = std::get_if<float>(&a)) return D(*f);
      if (auto b = std::get_if<bool>(&a)) return D(*b);
      return D{};
    }
  }
  ClassInfo& info_;
};

namespace detail {
// `source` names the registering file in the error for a name taken twice.
// Clang before 15 has no std::source_location on libstdc++; its builtin gives
// the caller's file just the same (the fuzzing build uses Debian's clang 14).
#if defined(__cpp_lib_source_location)
#define KF_CALLER_FILE std::source_location::current().file_name()
#else
#define KF_CALLER_FILE __builtin_FILE()
#endif
template <class C>
ClassInfo& registerClass(const char* name, const char* source = KF_CALLER_FILE) {
  ClassInfo& info = Registry::get().add(name, typeid(C), source);
  info.create = [] { return std::unique_ptr<Component>(new C()); };
  info.clone = [](const Component& src) {
    return std::unique_ptr<Component>(new C(static_cast<const C&>(src)));
  };
  return info;
}
template <class C>
struct Registrar {
  Registrar(const char* name, const char* source, void (*fill)(ClassBuilder<C>&)) {
    ClassBuilder<C> b(registerClass<C>(name, source));
    fill(b);
  }
};
}  // namespace detail

// Registers class `C` under its own name. The block that follows fills it.
// Registration runs at static initialisation; a class that derives from
// another reflected class names it with c.base<B>() to inherit its fields and
// operations.
#define KF_REGISTER(C)                                                                \
  static void kfFill_##C(::kf::ClassBuilder<C>& c);                                   \
  static const ::kf::detail::Registrar<C> kfRegistrar_##C(#C, __FILE__, &kfFill_##C); \
  static void kfFill_##C([[maybe_unused]] ::kf::ClassBuilder<C>& c)

}  // namespace kf
