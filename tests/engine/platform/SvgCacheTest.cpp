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

}  // namespace
}  // namespace kf
