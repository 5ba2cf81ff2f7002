// Enumerations in scene files are texts ("dynamic", "center"). A class lists the names of an
// enumeration once, in a table, and registers the field with enumField: the loader takes only a
// listed name (its error lists them all) and scripts read the name back.
//
//   constexpr kf::EnumName<BodyType> kBodyTypes[] = {{"static", BodyType::Static}, ...};
//   kf::enumField(c, "bodyType", &Rigidbody::type, kBodyTypes);
#pragma once

#include <span>
#include <string>

#include "engine/core/Reflect.h"

namespace kf {

template <class E>
struct EnumName {
  const char* name;
  E value;
};

// The value named `text`, or nullptr.
template <class E>
const E* findEnum(const std::string& text, std::span<const EnumName<E>> names) {
  for (const EnumName<E>& n : names)
    if (text == n.name) return &n.value;
  return nullptr;
}

// The name of `v`, or "" for a value the table does not list.
template <class E>
const char* enumName(E v, std::span<const EnumName<E>> names) {
  for (const EnumName<E>& n : names)
    if (n.value == v) return n.name;
  return "";
}

// The names for a message: "a", "b" or "c" (quoted when `quote`), or a, b, c without `quote`.
template <class E>
std::string enumChoices(std::span<const EnumName<E>> names, bool quote = true) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += quote ? (i + 1 == names.size() ? " or " : ", ") : ", ";
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "\"" + std::string.
    if (quote) out += '"';
    out += names[i].name;
    if (quote) out += '"';
  }
  return out;
}

// A scene file's text as a value of the table; ContentError naming the choices otherwise.
template <class E>
E parseEnum(const nlohmann::json& j, std::span<const EnumName<E>> names) {
  if (!j.is_string()) throw ContentError("expected " + enumChoices(names));
  const std::string s = j.get<std::string>();
  if (const E* v = findEnum(s, names)) return *v;
  throw ContentError("expected " + enumChoices(names) + ", not \"" + s + "\"");
}

template <class C, class E, size_t N>
void enumField(ClassBuilder<C>& c, const char* name, E C::*member, const EnumName<E> (&names)[N]) {
  const std::span<const EnumName<E>> table(names);
  c.custom(
      name,
      [member, table](C& o, const nlohmann::json& j, RefContext&) {
        o.*member = parseEnum(j, table);
      },
      [member, table](C& o) -> Value { return std::string(enumName(o.*member, table)); });
}

}  // namespace kf
