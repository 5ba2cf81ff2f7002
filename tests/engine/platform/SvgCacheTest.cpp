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

}  // namespace
}  // namespace kf
