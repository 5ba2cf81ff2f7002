#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/runtime/Engine.h"

namespace kf {
namespace {

const std::string kContent = std::string(KF_FIXTURE_DIR) + "/platform";

struct Rgb {
  int r, g, b;
};

// Reads a pixel of a saved PNG; origin top left.
Rgb pixel(SDL_Surface* s, int x, int y) {
  Uint32 v = 0;
  auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  std::memcpy(&v, p, s->format->BytesPerPixel);
  Uint8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return {r, g, b};
}

char colourName(Rgb c) {
  if (c.r > 200 && c.g < 60 && c.b < 60) return 'R';
  if (c.b > 200 && c.r < 60 && c.g < 60) return 'B';
  if (c.g > 200 && c.r < 60 && c.b < 60) return 'G';
  if (c.r > 200 && c.g > 200 && c.b > 200) return 'W';
  if (c.r > 110 && c.r < 160 && c.g < 40 && c.b < 50) return 'r';  // red at half alpha on '.'

  if (c.r < 40 && c.g < 40 && c.b < 40) return 'K';
  if (std::abs(c.r - 0x10) < 8 && std::abs(c.g - 0x20) < 8 && std::abs(c.b - 0x30) < 8) return '.';
  return '?';
}

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlOptions o;
    o.headless = true;
    o.width = 640;
    o.height = 360;
    o.contentDir = kContent;
    platform = std::make_unique<SdlPlatform>(o);
    engine = std::make_unique<Engine>(platform.get());
    dir = std::filesystem::temp_directory_path() /
          ("kf-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Saves the current scene as a PNG and reads it back.
  SDL_Surface* shoot() {
    std::string path = (dir / "shot.png").string();
    EXPECT_TRUE(platform->screenshot(engine->drawList(), path));
    SDL_Surface* s = IMG_Load(path.c_str());
    EXPECT_NE(s, nullptr) << IMG_GetError();
    return s;
  }

  std::unique_ptr<SdlPlatform> platform;
  std::unique_ptr<Engine> engine;
  std::filesystem::path dir;
};

// On 640 x 360 with orthographic size 5 a world unit is 36 pixels, and the
// interface's 1920 x 1080 reference is scaled by 1/3.
std::string scene(const std::string& sprite, const std::string& ui = "") {
  return R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5, "background": "#102030"}]},
    {"name": "Pic", )" +
         sprite + R"(},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [)" +
         ui + "]}]}";
}

struct Probe {
  float x, y;  // world units
  char colour;
};
struct PictureCase {
  const char* what;
  std::string object;  // the fields of the "Pic" object
  std::vector<Probe> probes;
};

TEST_F(Screenshot, PicturesArePlacedTurnedFlippedAndTiledAsTheWorldSays) {
  // A 4 x 2 picture, red on its left half, blue on its right.
  const std::string halves =
      R"("type": "SpriteRenderer", "sprite": "art/halves.svg", "size": [4, 2])";
  const PictureCase cases[] = {
      {"plain",
       R"("components": [{)" + halves + "}]",
       {{-1.5f, 0, 'R'}, {-0.5f, 0.5f, 'R'}, {0.5f, -0.5f, 'B'}, {1.5f, 0, 'B'}, {0, 1.5f, '.'}}},
      {"flipX",
       R"("components": [{)" + halves + R"(, "flipX": true}])",
       {{-1.5f, 0, 'B'}, {-0.5f, 0.5f, 'B'}, {0.5f, -0.5f, 'R'}, {1.5f, 0, 'R'}}},
      {"mirrored by a negative scale",
       R"("scale": [-1, 1], "components": [{)" + halves + "}]",
       {{-1.5f, 0, 'B'}, {1.5f, 0, 'R'}}},
      {"turned a quarter counter-clockwise: red below, blue above",
       R"("rotation": 90, "components": [{)" + halves + "}]",
       {{0, -1.5f, 'R'}, {0.5f, -0.5f, 'R'}, {-0.5f, 1.5f, 'B'}, {-1.5f, 0, '.'}, {0, 2.5f, '.'}}},
      {"moved and scaled",
       R"("position": [3, 1], "scale": [0.5, 0.5], "components": [{)" + halves + "}]",
       {{2.25f, 1, 'R'}, {3.75f, 1, 'B'}, {4.25f, 1, '.'}, {3, 1.75f, '.'}}},
      {"tiled twice across",
       R"("components": [{)" + halves + R"(, "tiling": [2, 1]}])",
       {{-1.75f, 0, 'R'}, {-0.25f, 0, 'B'}, {0.25f, 0, 'R'}, {1.75f, 0, 'B'}}},
      {"tinted green: red and blue turn black",
       R"("components": [{)" + halves + R"(, "color": [0, 1, 0, 1]}])",
       {{-1.5f, 0, 'K'}, {1.5f, 0, 'K'}}},
      {"half transparent over the background",
       R"("components": [{)" + halves + R"(, "color": [1, 1, 1, 0.5]}])",
       {{-1.5f, 0, 'r'}}},
  };
  for (auto& c : cases) {
    ASSERT_TRUE(engine->loadSceneFromJson(scene(c.object), c.what)) << c.what;
    SDL_Surface* s = shoot();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 640);
    EXPECT_EQ(s->h, 360);
    for (auto& p : c.probes)
      EXPECT_EQ(colourName(pixel(s, int(320 + p.x * 36), int(180 - p.y * 36))), p.colour)
          << c.what << " at " << p.x << ", " << p.y;
    EXPECT_EQ(colourName(pixel(s, 5, 5)), '.') << c.what << ": background";
    SDL_FreeSurface(s);
  }
}

TEST_F(Screenshot, InterfaceImagesFollowTheCanvasScaleAndSlicedPanelsKeepTheirCorners) {
  // A plain rectangle in the bottom left corner, 480 x 270 reference units:
  // 160 x 90 pixels. A sliced 900 x 300 panel of a 100 x 100 picture whose
  // outer fifth is white: its rim stays 20 units (7 pixels) thick.
  const std::string ui = R"(
    {"name": "Box", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [480, 270]},
      {"type": "UiImage", "color": [0, 1, 0, 1]}]},
    {"name": "Panel", "position": [0, 300], "components": [
      {"type": "RectTransform", "size": [900, 300]},
      {"type": "UiImage", "sprite": "art/panel.svg", "sliced": true}]})";
  ASSERT_TRUE(engine->loadSceneFromJson(scene(R"("components": [])", ui), "ui"));
  SDL_Surface* s = shoot();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(colourName(pixel(s, 10, 350)), 'G');
  EXPECT_EQ(colourName(pixel(s, 150, 275)), 'G');
  EXPECT_EQ(colourName(pixel(s, 170, 350)), '.');
  EXPECT_EQ(colourName(pixel(s, 10, 260)), '.');
  // The panel spans x 170..470, y 30..130 (SDL rows): white rim, black middle.
  EXPECT_EQ(colourName(pixel(s, 173, 80)), 'W');
  EXPECT_EQ(colourName(pixel(s, 185, 80)), 'K') << "the rim must not stretch with the panel";
  EXPECT_EQ(colourName(pixel(s, 320, 33)), 'W');
  EXPECT_EQ(colourName(pixel(s, 320, 45)), 'K');
  SDL_FreeSurface(s);
}

// The window draws through an SDL_Renderer, screenshots with the software
// blitter; SDL's own software renderer stands in for the window's here.
TEST_F(Screenshot, TheWindowsWayOfDrawingShowsTheSamePicture) {
  const std::string turned =
      R"("rotation": 30, "scale": [-1, 1], "components": [{"type": "SpriteRenderer",
         "sprite": "art/halves.svg", "size": [4, 2], "tiling": [1.5, 1], "flipY": true}])";
  const std::string text =
      R"("components": [{"type": "TextMesh", "text": "Ёжик\nв тумане", "align": "left"}])";
  const std::string panel =
      R"({"name": "Panel", "rotation": 10, "components": [{"type": "RectTransform", "size": [900, 300]},
         {"type": "UiImage", "sprite": "art/panel.svg", "sliced": true, "color": [1, 1, 1, 0.5]}]})";
  const std::string scenes[] = {scene(turned), scene(text, panel)};
  FontFiles fonts = findFonts();
  for (auto& json : scenes) {
    ASSERT_TRUE(engine->loadSceneFromJson(json, "same"));
    DrawList list = engine->drawList();
    SDL_Surface* mine = platform->renderOffscreen(list);
    ASSERT_NE(mine, nullptr);
    SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(theirs);
    {
      SdlRenderer window(r, fonts, kContent);
      window.draw(list);
      SDL_RenderFlush(r);
    }
    long off = 0;
    for (int y = 0; y < 360; ++y)
      for (int x = 0; x < 640; ++x) {
        Rgb a = pixel(mine, x, y), b = pixel(theirs, x, y);
        off += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 96;
      }
    // Edges may fall a pixel apart (nearest against linear sampling, and
    // SDL's software renderer turns each piece of a panel on its own).
    EXPECT_LT(off, 640 * 360 / 50) << json;
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(theirs);
  }
}

// A camera whose widest shape is 16:9 on a 32:9 screen: the world is drawn in the middle half,
// black bars beside it; the interface spans the whole screen. Both ways of drawing agree.
TEST_F(Screenshot, AScreenWiderThanTheCamerasShapeShowsTheWorldBetweenBars) {
  platform->setScreenSize({1280, 360});
  // The picture is 40 units wide, far wider than the 640-pixel viewport (36 pixels a unit).
  const std::string json = R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5, "background": "#102030",
      "maxAspect": 1.777778}]},
    {"name": "Pic", "components": [{"type": "SpriteRenderer", "sprite": "art/halves.svg", "size": [40, 2]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Box", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [480, 270]},
        {"type": "UiImage", "color": [0, 1, 0, 1]}]}]}]})";
  ASSERT_TRUE(engine->loadSceneFromJson(json, "wide"));
  struct Probe {
    int x, y;  // pixels, origin top left
    char colour;
  };
  const Probe probes[] = {
      {325, 180, 'R'}, {635, 180, 'R'}, {645, 180, 'B'}, {955, 180, 'B'},   // the world
      {315, 180, 'K'}, {100, 180, 'K'}, {965, 180, 'K'}, {1270, 180, 'K'},  // clipped at the bars
      {640, 10, '.'},  {325, 350, '.'}, {100, 10, 'K'},  {1200, 350, 'K'},  // background, bars
      {10, 350, 'G'},  {150, 275, 'G'}, {170, 350, 'K'},                    // interface in a bar
  };
  DrawList list = engine->drawList();
  EXPECT_NEAR(list.viewport.x, 320, 0.01f);
  EXPECT_NEAR(list.viewport.w, 640, 0.01f);
  SDL_Surface* mine = shoot();
  ASSERT_NE(mine, nullptr);
  ASSERT_EQ(mine->w, 1280);
  SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, 1280, 360, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(theirs);
  {
    SdlRenderer window(r, findFonts(), kContent);
    window.draw(list);
    SDL_RenderFlush(r);
  }
  for (const Probe& p : probes) {
    EXPECT_EQ(colourName(pixel(mine, p.x, p.y)), p.colour)
        << "screenshot at " << p.x << ", " << p.y;
    EXPECT_EQ(colourName(pixel(theirs, p.x, p.y)), p.colour) << "window at " << p.x << ", " << p.y;
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(theirs);
  SDL_FreeSurface(mine);
}

TEST_F(Screenshot, CyrillicTextDrawsInkWhereItStands) {
  engine->loadBuildList(kContent);
  ASSERT_TRUE(engine->loadSceneNow(0));
  SDL_Surface* s = shoot();
  ASSERT_NE(s, nullptr);
  // "Ёжик в тумане" centred at y = 3: about a 0.8-unit line around row 72.
  int ink = 0, stray = 0;
  for (int y = 40; y < 110; ++y)
    for (int x = 0; x < 640; ++x) {
      Rgb c = pixel(s, x, y);
      bool lit = c.r > 128 && c.g > 128 && c.b > 128;
      if (y > 50 && y < 95 && x > 180 && x < 460)
        ink += lit;
      else
        stray += lit;
    }
  EXPECT_GT(ink, 400);
  EXPECT_EQ(stray, 0) << "the text is drawn where its object is, at its size";
  SDL_FreeSurface(s);
}

// A link planted where a screenshot goes (last.png) is replaced by the picture, never written
// through: the file it points at stays as it was, and no temporary file is left behind.
TEST_F(Screenshot, ALinkWhereThePictureGoesIsReplacedNotFollowed) {
  ASSERT_TRUE(engine->loadSceneFromJson(scene(R"("components": [])"), "empty"));
  std::filesystem::create_directories(dir);
  const auto victim = dir / "victim.txt", link = dir / "last.png";
  std::ofstream(victim) << "precious";
  ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
  ASSERT_TRUE(platform->screenshot(engine->drawList(), link.string()));
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(link)));
  SDL_Surface* s = IMG_Load(link.c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, 640);
  SDL_FreeSurface(s);
  size_t files = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 2u) << "the victim and the picture, nothing else";

  // A folder where the picture goes cannot be replaced: an error, and nothing is left behind.
  std::filesystem::create_directory(dir / "taken.png");
  EXPECT_FALSE(platform->screenshot(engine->drawList(), (dir / "taken.png").string()));
  files = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 3u);
}

}  // namespace
}  // namespace kf
