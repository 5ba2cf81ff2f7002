// The class registry: a name stands for one class. A second registration of a
// taken name is refused, naming both, and the first stays as it was.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace {

struct FirstDoor : kf::Component {
  int width = 0;
};
struct SecondDoor : kf::Component {
  int height = 0;
};

KF_REGISTER(FirstDoor) { c.field("width", &FirstDoor::width); }

// The message of the refusal, or "" when the registration went through.
template <class C>
std::string refusal(const char* name) {
  try {
    kf::detail::registerClass<C>(name);
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "";
}

TEST(RegistryTest, ASecondClassOfATakenNameIsRefusedNamingBoth) {
  struct Case {
    const char* what;
    std::string message;
    std::string other;  // the second registration's type
  };
  const Case cases[] = {
      {"another class", refusal<SecondDoor>("FirstDoor"), "SecondDoor"},
      {"the same class again", refusal<FirstDoor>("FirstDoor"), "FirstDoor"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.message.empty()) << "the second registration went through";
    EXPECT_NE(c.message.find("\"FirstDoor\""), std::string::npos) << c.message;
    // Both registrations are named by type and by file.
    auto first = c.message.find("FirstDoor (");
    auto second = c.message.find(c.other + " (", first + 1);
    EXPECT_NE(first, std::string::npos) << c.message;
    EXPECT_NE(second, std::string::npos) << c.message;
    EXPECT_NE(c.message.find("ReflectTest.cpp", first), std::string::npos) << c.message;
    EXPECT_NE(c.message.find("ReflectTest.cpp", second), std::string::npos) << c.message;
  }
  // The first registration is untouched: its type, its fields, nothing merged.
  const kf::ClassInfo* info = kf::Registry::get().find("FirstDoor");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->type, std::type_index(typeid(FirstDoor)));
  ASSERT_EQ(info->fields.size(), 1u);
  EXPECT_EQ(info->fields[0].name, "width");
  EXPECT_EQ(kf::Registry::get().find(typeid(SecondDoor)), nullptr);
}

}  // namespace

// A picture's path is one string however many hold it: a copy shares it, equal paths made apart
// are the same string, and it reads and compares as the text it names.
namespace kf {
namespace {
TEST(PicturePath, EqualPathsAreOneStringAndReadAsText) {
  std::string text = "art/a";
  text += ".svg";  // made at run time, not a literal
  Sprite a, b, none;
  a.path = text;
  b.path = "art/a.svg";
  Sprite copy = a;
  EXPECT_EQ(&a.path.str(), &b.path.str());
  EXPECT_EQ(&copy.path.str(), &a.path.str());
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.path, "art/a.svg");
  EXPECT_EQ(a.path, text);
  const std::string& read = a.path;
  EXPECT_EQ(read, "art/a.svg");
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.path.str(), "");
  EXPECT_EQ(none, Sprite{PicturePath("")}) << "the empty path is no picture";
  b.path = "art/b.svg";
  EXPECT_NE(a, b);
  EXPECT_NE(a.path, "art/b.svg");
}
}  // namespace
}  // namespace kf
