// Links to behaviours of rooms that are not in the game yet. Every such link is one entry of the
// table in Links.cpp: the class by its registered name and each field or operation used on it.
// Code reaches those rooms only through the entries declared here, never by a name of its own,
// so a room that is missing from a scene is skipped (as every missing optional link is) while a
// misspelt name can never be: checkTable() fails the content check for it.
//
// A class marked coming is not registered yet. Once it is, checkTable() fails until the mark is
// taken off; its links are then checked against what it registered, and are best turned into
// calls by type.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace links {

// A class reached by its registered name.
struct LinkedClass {
  const char* name;
  bool coming;  // not registered yet: skipped, its members taken on trust
  LinkedClass(const char* name, bool coming);  // enters the table
};

enum class Kind {
  Op,      // an operation (taking `arg`)
  Object,  // a field holding an object or a component
  Number,  // a whole number, number or true/false field, read and written
};

// One field or operation used on a linked class.
struct Member {
  const LinkedClass& cls;
  Kind kind;
  const char* name;
  kf::ArgKind arg = kf::ArgKind::None;  // operations only
  Member(const LinkedClass& cls, Kind kind, const char* name,
         kf::ArgKind arg = kf::ArgKind::None);  // enters the table
};

// ---- the table: what the game expects of the classes that are coming ----

// ---- reaching them ----

// The live behaviour of `cls`: the first active one, else any one that has been created.
kf::Behaviour* find(const LinkedClass& cls);

// Calls operation `op` of the live behaviour of its class; false when there is none.
bool call(const Member& op, const kf::Arg& arg = {});
// The object held in `field` of `c`, or of the live behaviour of its class.
kf::Object* object(kf::Component* c, const Member& field);
kf::Object* object(const Member& field);
// Sets the activation of the object held in `field` of the live behaviour of its class.
bool setActive(const Member& field, bool on);
bool number(kf::Component* c, const Member& field, double& out);
bool setNumber(kf::Component* c, const Member& field, double v);

// Remembers one looked-up behaviour for a holder that dies with the scene, so per-frame readers
// do not search the scene every frame.
class Cached {
 public:
  explicit Cached(const LinkedClass& cls) : cls_(cls) {}
  kf::Behaviour* get();

 private:
  const LinkedClass& cls_;
  kf::Behaviour* b_ = nullptr;
  long nextTry_ = 0;
};

// ---- the check ----

// One class of a table and the members used on it.
struct TableRow {
  struct Use {
    Kind kind;
    std::string name;
    kf::ArgKind arg = kf::ArgKind::None;
  };
  std::string cls;
  bool coming = false;
  std::vector<Use> members;
};

// The game's table as rows.
std::vector<TableRow> table();

// Every fault of `rows` against `reg`, one line each: a class neither registered nor coming, a
// class both registered and coming, a field or operation a registered class lacks or has of
// another kind, a class listed twice.
std::vector<std::string> checkTable(const std::vector<TableRow>& rows, const kf::Registry& reg);

}  // namespace links
