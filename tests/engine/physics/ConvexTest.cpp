// Polygons split into convex parts Box2D takes as they are: no world needed.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Convex.h"

namespace {

using Points = std::vector<b2Vec2>;

Points regular(int n, float r) {
  Points p;
  for (int i = 0; i < n; ++i) {
    float a = 2 * b2_pi * float(i) / float(n);
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

Points star(int tips, float outer, float inner) {
  Points p;
  for (int i = 0; i < 2 * tips; ++i) {
    float a = b2_pi * float(i) / float(tips), r = i % 2 ? inner : outer;
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

Points onALine(int n) {
  Points p;
  for (int i = 0; i < n; ++i) p.push_back({float(i), float(i)});
  return p;
}

Points reversed(Points p) { return {p.rbegin(), p.rend()}; }

const Points kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

struct Case {
  std::string name;
  Points points;
  int minParts, maxParts;
  float area;  // the parts' total; < 0: not checked
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

class ConvexParts : public ::testing::TestWithParam<Case> {};

TEST_P(ConvexParts, AreConvexCounterClockwiseAndFitBox2D) {
  const Case& c = GetParam();
  auto parts = kf::convexParts(c.points);
  EXPECT_GE(int(parts.size()), c.minParts);
  EXPECT_LE(int(parts.size()), c.maxParts);
  float total = 0;
  for (const Points& part : parts) {
    ASSERT_GE(part.size(), 3u);
    ASSERT_LE(part.size(), size_t(b2_maxPolygonVertices));
    size_t n = part.size();
    for (size_t i = 0; i < n; ++i) {
      b2Vec2 e1 = part[(i + 1) % n] - part[i], e2 = part[(i + 2) % n] - part[(i + 1) % n];
      EXPECT_GE(b2Cross(e1, e2), -1e-6f) << "turns right at point " << (i + 1) % n;
    }
    float a = kf::signedArea(part);
    EXPECT_GT(a, 0);
    total += a;
    // Box2D keeps the part as given: no stand-in box of another area.
    b2PolygonShape s;
    s.Set(part.data(), int32(part.size()));
    b2MassData md;
    s.ComputeMass(&md, 1);
    EXPECT_NEAR(md.mass, a, 1e-4f);
  }
  if (c.area >= 0) {
    EXPECT_NEAR(total, c.area, 1e-4f);
  }
}

const float kTwelveArea = 0.5f * 12 * std::sin(2 * b2_pi / 12);  // radius 1
const float kTwentyArea = 0.5f * 20 * std::sin(2 * b2_pi / 20);
const float kStarArea = 10 * 0.5f * 2 * 1 * std::sin(b2_pi / 5);  // tips 2, waist 1

INSTANTIATE_TEST_SUITE_P(
    Table, ConvexParts,
    ::testing::Values(
        // A convex polygon that fits stays one part.
        Case{"ConvexQuad", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, 1, 1, 2},
        Case{"ConcaveL", kL, 2, 2, 3},
        // Clockwise input is turned round.
        Case{"ClockwiseL", reversed(kL), 2, 2, 3},
        // More than eight points: split although convex, into as few parts as can be.
        Case{"TwelveSided", regular(12, 1), 2, 2, kTwelveArea},
        Case{"ClockwiseTwelveSided", reversed(regular(12, 1)), 2, 2, kTwelveArea},
        Case{"TwentySided", regular(20, 1), 3, 3, kTwentyArea},
        Case{"FivePointedStar", star(5, 2, 1), 4, 5, kStarArea},
        // Repeated neighbours, the last point repeating the first: one square.
        Case{"RepeatedPoints", {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}}, 1, 1, 1},
        // Nothing Box2D could hold: no parts at all, never a stand-in box.
        Case{"Collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0, 0, 0},
        Case{"TenCollinear", onALine(10), 0, 0, 0}, Case{"TwoPoints", {{0, 0}, {1, 0}}, 0, 0, 0},
        Case{"SmallerThanBox2DWelds", {{0, 0}, {0.002f, 0}, {0, 0.002f}}, 0, 0, 0},
        // A polygon crossing itself still gives only sound parts.
        Case{"Bowtie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 0, 2, -1}),
    [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

TEST(ConvexPartsTest, AConvexPolygonThatFitsKeepsItsPoints) {
  Points quad = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
  auto parts = kf::convexParts(quad);
  ASSERT_EQ(parts.size(), 1u);
  ASSERT_EQ(parts[0].size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(parts[0][i].x, quad[i].x);
    EXPECT_EQ(parts[0][i].y, quad[i].y);
  }
}

}  // namespace
