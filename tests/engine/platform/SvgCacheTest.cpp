// The desktop's pictures: one too large, not an SVG or outside the content
// folder is refused with a warning, never rasterised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SvgCache.h"

namespace kf {
namespace {

TEST(SvgCache, RefusesPicturesItCannotDrawAndKeepsTheRest) {
  std::vector<std::string> warnings;
  log::setSink([&](log::Level, const std::string& s) { warnings.push_back(s); });
  SvgCache cache(nullptr, std::string(KF_FIXTURE_DIR) + "/platform/checks");
  const Raster* good = cache.get("art/good.svg", 64);
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(cache.naturalSize("art/good.svg"), (Vec2{40, 20}));
  const std::pair<const char*, const char*> bad[] = {
      {"art/huge.svg", "declares 30000 x 30000 pixels"},
      {"art/not_svg.svg", "no <svg> element"},
      {"../checks/art/good.svg", "a path with '..' in it"},
      {"/dev/zero", "an absolute path"},
      {"art", "is a folder"},
  };
  for (auto& [path, why] : bad) {
    SCOPED_TRACE(path);
    warnings.clear();
    EXPECT_EQ(cache.get(path, 64), nullptr);
    EXPECT_EQ(cache.naturalSize(path), (Vec2{0, 0}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(std::string("picture ") + path), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(why), std::string::npos) << warnings[0];
  }
  log::setSink(nullptr);
}

// Rasters beyond the byte budget go least recently used first, never one drawn
// in the frame just ended; a picture is sized from what it declares.
TEST(SvgCache, KeepsWithinItsBudgetAndNeverDropsWhatTheLastFrameDrew) {
  SvgCache cache(nullptr, std::string(KF_FIXTURE_DIR) + "/platform");
  EXPECT_EQ(cache.naturalSize("art/halves.svg"), (Vec2{200, 100}));
  EXPECT_EQ(cache.bytes(), 0u) << "learning the size rasterises nothing";
  const Raster* big = cache.get("art/halves.svg", 400);
  ASSERT_NE(big, nullptr);
  size_t bigBytes = cache.bytes();
  EXPECT_EQ(bigBytes, size_t(big->w) * big->h * 4);
  cache.budget = bigBytes + bigBytes / 2;
  cache.endFrame();
  const Raster* panel = cache.get("art/panel.svg", 300);
  ASSERT_NE(panel, nullptr);
  ASSERT_GT(cache.bytes(), cache.budget);
  cache.endFrame();
  EXPECT_LE(cache.bytes(), cache.budget) << "the older raster went";
  EXPECT_EQ(cache.get("art/panel.svg", 300), panel) << "the one drawn last stayed";

  // Both drawn in one frame stay, however far past the budget.
  cache.get("art/halves.svg", 400);
  cache.endFrame();
  EXPECT_GT(cache.bytes(), cache.budget);
  cache.endFrame();
  EXPECT_LE(cache.bytes(), cache.budget) << "once neither is drawn, one goes";
  EXPECT_GT(cache.bytes(), 0u) << "and only as many as the budget needs";
}

// A picture shown larger than the screen is rasterised with its longer side
// the screen's, not the size step above it: at 1080p a sky of 2048 x 1345
// would be a seventh larger than needed.
TEST(SvgCache, RastersAreCappedAtTheScreensSize) {
  SvgCache cache(nullptr, std::string(KF_FIXTURE_DIR) + "/platform");
  cache.limit(300);
  const Raster* t = cache.get("art/halves.svg", 5000);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->w, 300);
  EXPECT_EQ(t->h, 150);
  const Raster* small = cache.get("art/halves.svg", 100);
  ASSERT_NE(small, nullptr);
  EXPECT_GE(small->w, 100) << "below the cap, sizes still go up the ladder";
  EXPECT_LT(small->w, 300);
}

// A picture is in memory once: a texture's surface is freed as soon as the
// texture is made, and a software raster sees the rasteriser's own pixels.
TEST(SvgCache, AnUploadedPictureKeepsNoSecondCopy) {
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(screen, nullptr);
  SDL_Renderer* gpu = SDL_CreateSoftwareRenderer(screen);  // stands in for a GPU's renderer
  ASSERT_NE(gpu, nullptr);
  for (SDL_Renderer* r : {gpu, static_cast<SDL_Renderer*>(nullptr)}) {
    SCOPED_TRACE(r ? "texture" : "software");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
    ++s->refcount;  // ours, to see whether upload let go of its own
    Raster t = upload(r, s);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t.w, 40);
    if (r) {
      EXPECT_EQ(s->refcount, 1) << "the surface went with the texture made";
      EXPECT_NE(t.tex, nullptr);
      EXPECT_EQ(t.surf, nullptr);
    } else {
      EXPECT_EQ(s->refcount, 2) << "the raster holds the rasteriser's surface";
      ASSERT_NE(t.surf, nullptr);
      EXPECT_EQ(t.surf->pixels, s->pixels) << "its pixels, not a copy";
      EXPECT_EQ(t.surf->format->format, Uint32(SDL_PIXELFORMAT_ARGB8888));
    }
    release(t);
    EXPECT_EQ(s->refcount, 1);
    SDL_FreeSurface(s);
  }
  SDL_DestroyRenderer(gpu);
  SDL_FreeSurface(screen);
}

}  // namespace
}  // namespace kf
