// The check of the link table: a name the registry does not know fails it, whether the class,
// the field or the operation is misspelt, and a class that has come must lose its coming mark.
// The game's own table is held against the game's registry by --check-content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rooms/reset/ResetFixture.h"
#include "story/Links.h"

namespace {

using links::Kind;
using links::TableRow;

struct FakeRoom : kf::Behaviour {
  kf::Object* platf = nullptr;
  int flag = 0;
  std::string caption;
  void doTwo() {}
  void setMode(int) {}
};

// A registry of its own, so planted names never reach the game's.
kf::Registry& fakeRegistry() {
  static kf::Registry reg = [] {
    kf::Registry r;
    kf::ClassBuilder<FakeRoom> b(r.add("roomX", typeid(FakeRoom)));
    b.field("platf", &FakeRoom::platf);
    b.field("flag", &FakeRoom::flag);
    b.field("caption", &FakeRoom::caption);
    b.op("doTwo", &FakeRoom::doTwo);
    b.op("setMode", &FakeRoom::setMode);
    return r;
  }();
  return reg;
}

TEST(LinksTable, CatchesEveryPlantedSlip) {
  const TableRow good{"roomX",
                      false,
                      {{Kind::Object, "platf"},
                       {Kind::Number, "flag"},
                       {Kind::Op, "doTwo"},
                       {Kind::Op, "setMode", kf::ArgKind::Int}}};
  struct Case {
    const char* what;
    std::vector<TableRow> rows;
    const char* error;  // nullptr: the table is sound
  };
  const Case cases[] = {
      {"sound", {good}, nullptr},
      {"a coming class not there yet", {good, {"roomY", true, {{Kind::Op, "anything"}}}}, nullptr},
      {"misspelt class", {{"roomx", false, {{Kind::Op, "doTwo"}}}}, "roomx: no such class"},
      {"misspelt operation", {{"roomX", false, {{Kind::Op, "doTw0"}}}}, "no operation doTw0"},
      {"misspelt field", {{"roomX", false, {{Kind::Object, "plat"}}}}, "no field plat"},
      {"an operation taken for a field",
       {{"roomX", false, {{Kind::Object, "doTwo"}}}},
       "no field doTwo"},
      {"a number taken for an object",
       {{"roomX", false, {{Kind::Object, "flag"}}}},
       "flag does not hold an object"},
      {"a text taken for a number",
       {{"roomX", false, {{Kind::Number, "caption"}}}},
       "caption is not a number"},
      {"an argument the operation does not take",
       {{"roomX", false, {{Kind::Op, "setMode"}}}},
       "setMode takes a whole number"},
      {"a class that has come, still marked coming",
       {{"roomX", true, {{Kind::Op, "doTwo"}}}},
       "roomX: registered now"},
      {"a class listed twice", {good, good}, "roomX: listed twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> errors = links::checkTable(c.rows, fakeRegistry());
    if (!c.error) {
      EXPECT_TRUE(errors.empty()) << errors.front();
      continue;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].rfind("story/Links.cpp: ", 0), 0u) << errors[0];
  }
}

// What the reset tests' stand-ins register under the names of the rooms to come is what the table
// expects of the real rooms, so those tests go through the very names the game uses.
TEST(LinksTable, TheGamesRowsMatchTheStandIns) {
  const std::vector<std::string>& standIns = resettest::standIns();
  std::vector<TableRow> rows;
  for (TableRow row : links::table()) {
    for (const std::string& s : standIns)
      if (row.cls == s) {
        row.coming = false;
        rows.push_back(row);
      }
  }
  EXPECT_EQ(rows.size(), standIns.size());
  for (const std::string& e : links::checkTable(rows, kf::Registry::get())) ADD_FAILURE() << e;
}

}  // namespace
