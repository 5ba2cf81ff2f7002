// Content that would never finish loading, overflow the stack or fill the
// memory ends in one error naming the file, the object and the chain of
// includes that led there, within a moment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "engine/core/Files.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneBuilder.h"

using namespace kf;

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// Writes a scene with that many children inside one another. The outer object and list are two
// levels of JSON and each child adds two more: 290 children make 582 levels, which stays under the
// reader's limit of 600 but passes the limit of 256 nested objects.
std::string nested(int levels) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) s += R"({"name": "N", "children": [)";
  for (int i = 0; i < levels; ++i) s += "]}";
  return s + "]}";
}

struct Case {
  const char* what;
  // A function, so the large texts are built when their case runs rather than all at start-up.
  std::function<Files()> files;  // the scene is "a.json"
  const char* expected;          // a part of an error
};

// Each case breaks one limit and expects the message for that limit, so a different check that
// happens to stop the load first does not count.
const Case kCases[] = {
    {"each file includes the next twice",
     [] {
       Files f;
       // Every file doubles the work of the next, so 22 steps would include the last one 2^22
       // times, about four million. The chain is short enough for the depth limit, which leaves
       // the count of includes to stop it.
       for (int i = 0; i < 22; ++i)
         f["d" + std::to_string(i) + ".json"] =
             R"({"objects": [{"include": "d)" + std::to_string(i + 1) +
             R"(.json"}, {"include": "d)" + std::to_string(i + 1) + R"(.json"}]})";
       f["d22.json"] = R"({"objects": [{"name": "Leaf"}]})";
       f["a.json"] = R"({"objects": [{"include": "d0.json"}]})";
       return f;
     },
     "more than 10000 includes in one scene (a.json -> d0.json -> d1.json"},
    {"a chain of includes deeper than the limit",
     [] {
       Files f;
       f["a.json"] = R"({"objects": [{"include": "c0.json"}]})";
       // The scene itself and c0 to c30 make 32 files, so c31 is the first one refused. The last
       // link names a c40 that is not written, which does not matter because loading stops long
       // before it.
       for (int i = 0; i < 40; ++i)
         f["c" + std::to_string(i) + ".json"] =
             R"({"objects": [{"name": "L", "children": [{"include": "c)" + std::to_string(i + 1) +
             R"(.json"}]}]})";
       return f;
     },
     "include: c31.json: more than 32 files deep (a.json -> c0.json -> c1.json"},
    {"more objects than a scene may hold",
     [] {
       std::string s = R"({"objects": [)";
       // Runs up to and including the limit, so the scene holds exactly one object too many.
       for (size_t i = 0; i <= kMaxSceneObjects; ++i)
         s += i ? R"(,{"name": "o"})" : R"({"name": "o"})";
       return Files{{"a.json", s + "]}"}};
     },
     "a.json: ?: more than 100000 objects in one scene (a.json)"},
    {"an error in each of many objects",
     [] {
       std::string s = R"({"objects": [)";
       // An empty object is an error of its own, so this asks for 50,000 messages and must end at
       // the cap.
       for (int i = 0; i < 50000; ++i) s += i ? ",{}" : "{}";
       return Files{{"a.json", s + "]}"}};
     },
     "a.json: (file): more than 1000 errors; the rest are not shown"},
    {"20,000 nested children",
     [] {
       // Far past what the reader accepts, so the text is refused as a whole and no object can be
       // named: the message says "(file)".
       return Files{{"a.json", nested(20000)}};
     },
     "a.json: (file): nested deeper than 600 lists and objects"},
    {"children nested past the object limit",
     [] {
       return Files{{"a.json", nested(290)}};
     },
     "children: nested deeper than 256 objects"},
    {"a folder included",
     [] {
       // The folder "sub" exists only because a file is written into it; including the folder must
       // give a read error.
       return Files{{"a.json", R"({"objects": [{"include": "sub"}]})"},
                    {"sub/x.json", R"({"objects": []})"}};
     },
     "include: cannot read sub: "},
    {"a link that leads out of the folder",
     [] {
       // The link itself is made in the test below, as a map of texts cannot hold one.
       return Files{{"a.json", R"({"objects": [{"include": "out.json"}]})"}};
     },
     "include: cannot read out.json: "},
    {"a file larger than a scene may be",
     [] {
       // The filler alone is as long as the limit, so the text around it takes the file over. It
       // is otherwise valid, which leaves its size as the reason to refuse it.
       return Files{{"a.json", R"({"objects": [{"include": "big.json"}]})"},
                    {"big.json", R"({"objects": [], "comment": ")" +
                                     std::string(kMaxSceneFileBytes, ' ') + "\"}"}};
     },
     "include: cannot read big.json: "},
};

TEST(SceneLimits, LoadingEndsWithAnErrorNamingTheChain) {
  // The process number keeps test runs that go on at the same time out of each other's folders.
  fs::path root = fs::temp_directory_path() / ("kf-limits-" + std::to_string(getpid()));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Also clears the link of the case before, since creating one where a file already exists
    // fails.
    fs::remove_all(root);
    fs::path dir = root / "content";
    fs::create_directories(dir);
    for (auto& [name, text] : c.files()) {
      fs::create_directories((dir / name).parent_path());
      // The stream is a temporary that closes at the end of the statement, so the text is on disk
      // before the engine reads it.
      std::ofstream(dir / name) << text;
    }
    // A valid scene next to the content folder: if the link were followed it would load without
    // complaint, so only its place can be the reason for the error.
    std::ofstream(root / "outside.json") << R"({"objects": [{"name": "Secret"}]})";
    fs::create_symlink(root / "outside.json", dir / "out.json");

    Engine engine;
    engine.build.contentDir = dir.string();
    engine.build.scenes = {"a.json"};
    auto started = std::chrono::steady_clock::now();
    // Returns the errors instead of logging them, so no sink is needed.
    std::vector<std::string> errors = engine.checkContent();
    auto took = std::chrono::steady_clock::now() - started;
    // Far above what a normal load takes, to hold on slow machines, yet far below what the
    // unlimited cases would need.
    EXPECT_LT(took, std::chrono::seconds(20));
    ASSERT_FALSE(errors.empty());
    bool found = false;
    for (auto& e : errors) found = found || e.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << errors[0];
    // One more than the cap, for the closing line which says that the rest are not shown.
    EXPECT_LE(errors.size(), kMaxSceneErrors + 1) << errors[0];
  }
  fs::remove_all(root);
}

}  // namespace

namespace {

// The build list is the first file read, so a mistake in it is thrown as a ContentError that names
// the entry, instead of being gathered with others.
TEST(SceneLimits, TheBuildListNamesScenesInsideTheContentFolderOnly) {
  fs::path dir = fs::temp_directory_path() / ("kf-build-" + std::to_string(getpid()));
  // Pairs a text for build.json with a part of the message: paths that leave the folder, an entry
  // of the wrong type, a list where an object belongs and a text that is not JSON.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"scenes": ["../../etc/passwd"]})",
       "build.json: scenes: \"../../etc/passwd\" is a path with '..' in it"},
      {R"({"scenes": [""], "named": {"x": "/dev/zero"}})",
       "build.json: named.x: \"/dev/zero\" is an absolute path"},
      {R"({"templates": [3]})", "build.json: templates: expected file paths"},
      {"[1, 2]", "build.json: expected {\"scenes\""},
      {"", "build.json: not valid JSON"},
  };
  for (auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "build.json") << text;
    Engine engine;
    try {
      engine.loadBuildList(dir.string());
      // Reached only if no exception came, which would mean the list was accepted.
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
  }
  fs::remove_all(dir);
  // Makes build.json itself a folder, which can exist but not be read as a file.
  fs::create_directories(dir / "build.json");
  Engine engine;
  EXPECT_THROW(engine.loadBuildList(dir.string()), ContentError) << "a folder is no build list";
  fs::remove_all(dir);
}

}  // namespace
