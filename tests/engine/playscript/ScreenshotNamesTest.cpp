// A script's screenshots stay in the screenshot folder: a name is a plain file name, and any
// other is refused before the script runs (status 2), naming the word.
#include <gtest/gtest.h>

#include <string>

#include "engine/playscript/PlayScript.h"

namespace kf {
namespace {

TEST(ScreenshotNames, NamesThatWouldLeaveTheFolderAreRefusedBeforeTheRun) {
  struct Case {
    const char* line;
    const char* word;
  };
  const Case refused[] = {
      {"screenshot ../../x", "../../x"},
      {"screenshot /abs/x", "/abs/x"},
      {"screenshot menu/start", "menu/start"},
      {"screenshot ..", ".."},
      {"screenshot .hidden", ".hidden"},
      {"screenshot \"a\\\\b\"", "a\\b"},
      {"screenshot \"\"", ""},
      {"screenshot \"a\\nb\"", "a\nb"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.line);
    try {
      Script::parse(std::string("wait 1\n") + c.line + "\n", "x.play");
      ADD_FAILURE() << "parsed";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line, 2);
      EXPECT_EQ(e.word, c.word);
      EXPECT_NE(std::string(e.what()).find("bad screenshot name"), std::string::npos) << e.what();
    }
  }
  for (const char* ok : {"screenshot help_ch0", "screenshot menu.png", "screenshot a..b",
                         "screenshot \"with space\""})
    EXPECT_NO_THROW(Script::parse(ok, "x.play")) << ok;
  std::string why;
  EXPECT_FALSE(screenshotNameOk(std::string(201, 'a'), why));
  EXPECT_TRUE(screenshotNameOk(std::string(200, 'a'), why));
}

}  // namespace
}  // namespace kf
