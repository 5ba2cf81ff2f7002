// A picture's declared size is read from its text before anything is
// rasterised, so a picture too large to draw is refused instead.
#include <gtest/gtest.h>

#include "engine/render/SvgSize.h"

namespace kf {
namespace {

// The sizes are read from the opening tag's text alone, and none of the cases needs a closing tag
// or a whole document.
TEST(SvgSize, TheRootElementsWidthAndHeightElseItsViewBox) {
  struct Case {
    const char* svg;
    float w, h;  // 0: no size
  };
  // A side that is missing or in percent comes from the viewBox: width="40" with viewBox
  // "0,0,80,100" gives 40 x 100. Units become pixels at 96 to the inch, so 1in and 72pt are both
  // 96. A zero or negative side is refused even when a viewBox is there.
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="220" height="150">)", 220, 150},
      {R"(<?xml version="1.0"?><!-- <svgish --><svg viewBox="0 0 80 100">)", 80, 100},
      {R"(<svg viewBox="0,0,80,100" width="40">)", 40, 100},
      {R"(<svg width='1in' height="72pt">)", 96, 96},
      {R"(<svg width="100%" height="50%" viewBox="0 0 10 20">)", 10, 20},
      {R"(<svg stroke-width="4" xmlns="x">)", 0, 0},
      {R"(<svg width="0" height="10">)", 0, 0},
      {R"(<svg width="-5" height="10" viewBox="0 0 3 4">)", 0, 0},
      {"<svgfoo width=\"3\" height=\"4\">", 0, 0},
      {"<svg width=\"3\" height=\"4\"", 0, 0},
      {"no picture", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.svg);
    Vec2 size;
    std::string why;
    bool ok = svgDeclaredSize(c.svg, size, why);
    EXPECT_EQ(ok, c.w > 0) << why;
    if (ok) {
      EXPECT_NEAR(size.x, c.w, 0.01f);
      EXPECT_NEAR(size.y, c.h, 0.01f);
    } else {
      // A refusal has to come with its reason, since the caller has nothing else to show.
      EXPECT_FALSE(why.empty());
    }
  }
}

TEST(SvgSize, APictureLargerThanTheLimitIsRefused) {
  // The limit itself still passes; an empty text means no problem.
  EXPECT_EQ(pictureSizeProblem(R"(<svg width="8192" height="100">)"), "");
  EXPECT_EQ(pictureSizeProblem(R"(<svg width="30000" height="30000">)"),
            "declares 30000 x 30000 pixels, more than 8192 a side");
  // 1e39 does not fit a float, whose largest value is about 3.4e38, so the number must not slip
  // past the limit on its way to one. The wording is left open here.
  EXPECT_NE(pictureSizeProblem(R"(<svg viewBox="0 0 1e39 1e39">)"), "");
  EXPECT_EQ(pictureSizeProblem("<p>"), "no <svg> element");
}

}  // namespace
}  // namespace kf
