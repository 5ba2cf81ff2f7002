// Content read through the platform's reader (a phone's app package, a browser page's packed
// data) is the content read from its folder: the same scenes, pictures and font, the same
// picture drawn, and not one file of it taken from the disk by another way.
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/Files.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/TextCache.h"
#include "engine/runtime/Engine.h"

namespace kf {
namespace {

namespace fs = std::filesystem;

const std::string kContent = std::string(KF_FIXTURE_DIR) + "/platform";
// A folder no disk has: only the reader knows it.
const std::string kPacked = "/kf-packed-content";

// The packed content: the fixture's folder, with the desktop's DejaVu beside it as the bundled
// fonts. Keeps each path it was asked for.
class PackedContent {
 public:
  PackedContent() {
    const FontFiles desktop = findFonts();
    fonts_[kPacked + "/" + kBundledFont] = desktop.regular;
    fonts_[kPacked + "/" + kBundledBoldFont] = desktop.bold;
    setContentReader(
        [this](const std::string& path, size_t maxBytes, std::string& out, std::string& why) {
          asked.insert(path);
          if (path.rfind(kPacked + "/", 0) != 0) {
            why = "not in the package: " + path;
            return false;
          }
          auto font = fonts_.find(path);
          const std::string file =
              font != fonts_.end() ? font->second : kContent + path.substr(kPacked.size());
          return readRegularFile(file, maxBytes, out, why);
        });
  }
  ~PackedContent() { setContentReader(nullptr); }
  PackedContent(const PackedContent&) = delete;
  PackedContent& operator=(const PackedContent&) = delete;

  std::set<std::string> asked;

 private:
  std::map<std::string, std::string> fonts_;
};

// The fixture's scene (pictures and a Cyrillic caption) drawn from `content` with `fonts`.
std::string drawn(const std::string& content, const FontFiles& fonts) {
  Engine engine;
  engine.platform().setScreenSize({640, 360});
  engine.loadBuildList(content);
  EXPECT_TRUE(engine.loadSceneNow(0));
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
  {
    SdlRenderer r(target, fonts, content);
    r.stills();
    DrawList list = engine.drawList();
    list.screen = {640, 360};
    r.draw(list);
  }
  std::string pixels(static_cast<const char*>(target->pixels), size_t(target->pitch) * target->h);
  SDL_FreeSurface(target);
  return pixels;
}

class ContentReader : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(TTF_Init(), 0); }
  void TearDown() override { TTF_Quit(); }
};

TEST_F(ContentReader, PackedContentDrawsAsTheFolderDoes) {
  const std::string fromDisk = drawn(kContent, findFonts());
  std::string fromPackage;
  std::set<std::string> asked;
  {
    PackedContent packed;
    const FontFiles bundled = bundledFonts(kPacked);
    EXPECT_FALSE(bundled.syntheticBold);
    fromPackage = drawn(kPacked, bundled);
    asked = packed.asked;
  }
  ASSERT_EQ(fromPackage.size(), fromDisk.size());
  EXPECT_TRUE(fromPackage == fromDisk) << "the packed content draws another picture";
  for (const char* file :
       {"build.json", "scenes/shot.json", "art/halves.svg", kBundledFont, kBundledBoldFont})
    EXPECT_TRUE(asked.count(kPacked + "/" + file)) << file << " was not read through the reader";
  // Every file came from the package: nothing was asked of it outside.
  for (const std::string& path : asked) EXPECT_EQ(path.rfind(kPacked + "/", 0), 0u) << path;
}

TEST_F(ContentReader, ContentWithoutItsFontSaysWhichFileIsMissing) {
  PackedContent packed;
  try {
    bundledFonts(kPacked + "/scenes");
    FAIL() << "a folder without the font gave fonts";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(std::string("scenes/") + kBundledFont), std::string::npos)
        << e.what();
  }
}

// A package's files, as SDL reads them: whole, within the limit, and a clear refusal else.
TEST(ContentReaderSdl, ReadsWholeFilesWithinTheLimit) {
  const fs::path dir = fs::temp_directory_path() / ("kf-sdlread-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "scene.json").string();
  std::string big(200000, 'x');
  big[123456] = 'y';
  std::ofstream(file, std::ios::binary) << big;
  std::string out, why;
  EXPECT_TRUE(readThroughSdl(file, big.size(), out, why)) << why;
  EXPECT_TRUE(out == big);
  EXPECT_FALSE(readThroughSdl(file, big.size() - 1, out, why));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(why, file + " is larger than 0 MiB");
  EXPECT_FALSE(readThroughSdl((dir / "none.json").string(), 1024, out, why));
  EXPECT_EQ(why.rfind("cannot read " + (dir / "none.json").string() + ": ", 0), 0u) << why;

  // Set as the content's reader, it reads what the engine asks for.
  setContentReader(readThroughSdl);
  EXPECT_TRUE(readFolderFile(dir.string(), "scene.json", big.size(), out, why)) << why;
  EXPECT_TRUE(out == big);
  EXPECT_FALSE(readFolderFile(dir.string(), "../scene.json", big.size(), out, why))
      << "the reader is handed only names inside the folder";
  setContentReader(nullptr);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kf
