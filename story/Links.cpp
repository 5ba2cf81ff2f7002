/*
 * Collects the link entries as they are constructed and resolves them by name against the class
 * registry and the live scene. An access first checks that the entry is used as its listed kind,
 * then finds the behaviour or takes the one passed in, and goes through the registered field or
 * operation. A missing class, object or field gives null or false, so callers can carry on without
 * the room. Separately, the same entries are copied into rows and compared with the registry,
 * which needs no scene.
 */
#include "story/Links.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace links {

namespace {

// The list is a local static so that it exists by the time the first entry enters it, even when
// that entry is a global constructed before main.
std::vector<const LinkedClass*>& classes() {
  static std::vector<const LinkedClass*> all;
  return all;
}
std::vector<const Member*>& members() {
  static std::vector<const Member*> all;
  return all;
}

constexpr bool kComing = true;
using kf::ArgKind;

}  // namespace

// The list keeps this address, and members refer to the class by reference, so an entry must stay
// in place for as long as the table is used.
LinkedClass::LinkedClass(const char* n, bool c) : name(n), coming(c) { classes().push_back(this); }

Member::Member(const LinkedClass& c, Kind k, const char* n, kf::ArgKind a)
    : cls(c), kind(k), name(n), arg(a) {
  members().push_back(this);
}

// ---- the table ----

// ---- reaching them ----

namespace {

// A member used as another kind than the table says is a slip in the game's code: told, not done.
bool usable(const Member& m, Kind k) {
  if (m.kind == k) return true;
  kf::log::error(std::string("link ") + m.cls.name + "." + m.name + " is not used as listed");
  return false;
}

const kf::FieldInfo* fieldOf(kf::Component* c, const Member& m) {
  if (!c || !c->info) return nullptr;
  return c->info->field(m.name);
}

}  // namespace

// Derived classes match too. An inactive behaviour counts only once awoken, and the scan goes on
// past it: with an awoken inactive match first and an active one third, the third is returned.
kf::Behaviour* find(const LinkedClass& cls) {
  if (!kf::Engine::exists()) return nullptr;
  const kf::ClassInfo* want = kf::Registry::get().find(cls.name);
  if (!want) return nullptr;
  kf::Behaviour* dormant = nullptr;
  for (kf::Object* o : kf::Engine::get().allObjects())
    for (auto& c : o->components()) {
      if (!c->info || !c->info->isA(want) || !c->isBehaviour()) continue;
      auto* b = static_cast<kf::Behaviour*>(c.get());
      if (o->activeInHierarchy()) return b;
      if (!dormant && b->awoken) dormant = b;
    }
  return dormant;
}

bool call(const Member& op, const kf::Arg& arg) {
  if (!usable(op, Kind::Op)) return false;
  kf::Behaviour* b = find(op.cls);
  return b && b->call(op.name, arg);
}

kf::Object* object(kf::Component* c, const Member& field) {
  if (!usable(field, Kind::Object)) return nullptr;
  const kf::FieldInfo* f = fieldOf(c, field);
  if (!f || !f->get) return nullptr;
  kf::Value v = f->get(c);
  auto* o = std::get_if<kf::Object*>(&v);
  return o && kf::alive(*o) ? *o : nullptr;
}

kf::Object* object(const Member& field) { return object(find(field.cls), field); }

bool setActive(const Member& field, bool on) {
  kf::Object* o = object(field);
  if (!o) return false;
  o->setActive(on);
  return true;
}

// On false, out keeps its earlier value, so a caller can preset a default. A true/false field
// reads as 1 or 0.
bool number(kf::Component* c, const Member& field, double& out) {
  if (!usable(field, Kind::Number)) return false;
  const kf::FieldInfo* f = fieldOf(c, field);
  if (!f || !f->get) return false;
  kf::Value v = f->get(c);
  if (auto d = std::get_if<double>(&v)) {
    out = *d;
    return true;
  }
  if (auto b = std::get_if<bool>(&v)) {
    out = *b ? 1 : 0;
    return true;
  }
  return false;
}

bool setNumber(kf::Component* c, const Member& field, double v) {
  if (!usable(field, Kind::Number)) return false;
  const kf::FieldInfo* f = fieldOf(c, field);
  if (!f || !f->set) return false;
  f->set(c, v);
  return true;
}

// A hit is kept until it dies, even if it goes inactive meanwhile. After a miss at frame 100 the
// next search is at frame 130, and the calls between return null.
kf::Behaviour* Cached::get() {
  if (b_ && kf::alive(b_)) return b_;
  b_ = nullptr;
  if (!kf::Engine::exists()) return nullptr;
  // Rooms that are not there yet are looked for again twice a second, not every frame.
  long frame = kf::Engine::get().time.frame;
  if (frame < nextTry_) return nullptr;
  b_ = find(cls_);
  if (!b_) nextTry_ = frame + 30;
  return b_;
}

// ---- the check ----

std::vector<TableRow> table() {
  std::vector<TableRow> rows;
  // Rows are keyed by the entry's address, not its name, so two entries for one class stay two
  // rows and the check can report the repeat. All rows are made before the members are handed out.
  std::map<const LinkedClass*, size_t> at;
  for (const LinkedClass* c : classes()) {
    at[c] = rows.size();
    rows.push_back({c->name, c->coming, {}});
  }
  for (const Member* m : members())
    rows[at.at(&m->cls)].members.push_back({m->kind, m->name, m->arg});
  return rows;
}

namespace {

const char* argName(kf::ArgKind k) {
  switch (k) {
    case kf::ArgKind::Int:
      return "a whole number";
    case kf::ArgKind::Float:
      return "a number";
    case kf::ArgKind::Bool:
      return "true or false";
    case kf::ArgKind::String:
      return "a text";
    default:
      return "nothing";
  }
}

// What is wrong with `use` on the registered class `info`; empty when nothing.
std::string fault(const kf::ClassInfo& info, const TableRow::Use& use) {
  using kf::FieldType;
  if (use.kind == Kind::Op) {
    const kf::OpInfo* op = info.op(use.name, use.arg);
    if (!op || op->name != use.name) return "no operation " + use.name;
    if (op->arg != use.arg)
      return "operation " + use.name + " takes " + argName(op->arg) + ", the link passes " +
             argName(use.arg);
    return "";
  }
  const kf::FieldInfo* f = info.field(use.name);
  if (!f) return "no field " + use.name;
  if (use.kind == Kind::Object) {
    if ((f->type != FieldType::ObjectRef && f->type != FieldType::ComponentRef) || !f->get)
      return "field " + use.name + " does not hold an object";
    return "";
  }
  bool numeric =
      f->type == FieldType::Int || f->type == FieldType::Float || f->type == FieldType::Bool;
  // A number needs a setter as well as a getter because setNumber writes through the same entry,
  // while an object link is only read.
  if (!numeric || !f->get || !f->set) return "field " + use.name + " is not a number";
  return "";
}

}  // namespace

std::vector<std::string> checkTable(const std::vector<TableRow>& rows, const kf::Registry& reg) {
  std::vector<std::string> errors;
  std::map<std::string, int> seen;
  for (const TableRow& row : rows) {
    const std::string at = "story/Links.cpp: " + row.cls + ": ";
    // The count is compared before it grows: the first row sees 0, the second 1 and reports, a
    // third 2, so a repeated class is reported once.
    if (seen[row.cls]++ == 1) errors.push_back(at + "listed twice");
    const kf::ClassInfo* info = reg.find(row.cls);
    if (!info) {
      if (!row.coming) errors.push_back(at + "no such class (and not marked coming)");
      // With no registered class there is nothing to compare the members with. A registered class
      // still marked coming does get its members checked below.
      continue;
    }
    if (row.coming)
      errors.push_back(at +
                       "registered now: take off its coming mark and call it by type where "
                       "it is linked");
    for (const TableRow::Use& use : row.members)
      if (std::string f = fault(*info, use); !f.empty()) errors.push_back(at + f);
  }
  return errors;
}

}  // namespace links
