// The banded blitter's fast ways (tiles on several threads, copies skipped
// under pictures that hide them, opaque and untinted pictures copied as they
// are, texels read in a row at their own size, wide fills) must draw exactly
// the picture of the plain way: every copy in turn, pixel by pixel. A busy
// scene of every kind of copy is drawn both ways and compared byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/sdl/SoftBlit.h"

namespace kf {
namespace {

struct Surface {
  SDL_Surface* s;
  Surface(int w, int h)
      : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {}
  ~Surface() { SDL_FreeSurface(s); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  uint32_t& at(int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
  }
};

// A picture of random colours; its alpha from `alpha` (0..255 or -1: random,
// with whole runs of 0 and 255 among the rest).
void paint(Surface& p, std::mt19937& rng, int alpha) {
  for (int y = 0; y < p.s->h; ++y)
    for (int x = 0; x < p.s->w; ++x) {
      uint32_t a = alpha >= 0 ? uint32_t(alpha) : 0;
      if (alpha < 0) {
        int band = (x / 7 + y / 5) % 3;
        a = band == 0 ? 0 : band == 1 ? 255 : rng() % 256;
      }
      p.at(x, y) = a << 24 | (rng() & 0xFFFFFF);
    }
}

long differing(Surface& a, Surface& b) {
  long n = 0;
  for (int y = 0; y < a.s->h; ++y)
    n += std::memcmp(&a.at(0, y), &b.at(0, y), size_t(a.s->w) * 4) != 0;
  return n;
}

TEST(SoftBlit, EveryFastWayDrawsThePlainWaysPicture) {
  std::mt19937 rng(7);
  Surface solid(128, 128), holes(96, 64), thin(3, 200), dot(1, 1);
  paint(solid, rng, 255);
  paint(holes, rng, -1);
  paint(thin, rng, -1);
  paint(dot, rng, 255);
  // An odd size: tiles are cut short at the right and the bottom.
  const int W = 1100, H = 650;
  auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };

  struct Kind {
    const char* name;
    Surface* pic;   // null: a plain rectangle
    bool opaque;    // every texel has full alpha
    float scale;    // shown pixels per texel (0: random)
    float turn;     // radians (0: upright)
    bool mirrored;  // drawn right to left
    bool tinted, faded, clipped, part;
  };
  const Kind kinds[] = {
      {"at its own size", &solid, true, 1, 0, false, false, false, false, false},
      {"shrunk a little", &solid, true, 120.0f / 128, 0, false, false, false, false, false},
      {"grown", &solid, true, 2.3f, 0, false, false, false, false, false},
      {"any size", &solid, true, 0, 0, false, false, false, false, false},
      {"tinted", &solid, true, 0, 0, false, true, false, false, false},
      {"faded", &solid, true, 1, 0, false, false, true, false, false},
      {"mirrored", &solid, true, 1, 0, true, false, false, false, false},
      {"turned", &solid, true, 0, 0.6f, false, false, false, false, false},
      {"clipped", &solid, true, 1, 0, false, false, false, true, false},
      {"a part of it", &solid, true, 0, 0, false, false, false, false, true},
      {"with holes at its own size", &holes, false, 1, 0, false, false, false, false, false},
      {"with holes, any size", &holes, false, 0, 0, false, false, false, false, false},
      {"with holes, tinted and faded", &holes, false, 0, 0, false, true, true, false, false},
      {"with holes, mirrored", &holes, false, 0, 0, true, false, false, false, false},
      // Drawn from a raster a little larger than shown: most fours of columns run on, some skip.
      {"with holes, shrunk a little", &holes, false, 0.93f, 0, false, false, false, false, false},
      {"with holes, shrunk a little, mirrored and tinted", &holes, false, 0.95f, 0, true, true,
       false, false, false},
      {"shrunk a little, mirrored", &solid, true, 0.97f, 0, true, false, false, false, false},
      {"with holes, turned", &holes, false, 0, 2.1f, false, true, false, false, false},
      {"with holes, clipped part", &holes, false, 1, 0, false, false, false, true, true},
      {"thin", &thin, false, 0, 0, false, false, false, false, false},
      {"one texel", &dot, true, 0, 0, false, true, false, false, false},
      {"a rectangle", nullptr, false, 0, 0, false, false, false, false, false},
      {"a faded rectangle", nullptr, false, 0, 0, false, false, true, false, false},
      {"a turned rectangle", nullptr, false, 0, 0.3f, false, false, false, false, false},
  };

  std::vector<Blit> blits;
  Blit clear;  // as the renderer starts a frame
  clear.q = {{0, 0}, {float(W), 0}, {0, float(H)}};
  clear.tint = {0.1f, 0.2f, 0.3f, 1};
  blits.push_back(clear);
  std::vector<std::string> names;
  for (int round = 0; round < 12; ++round) {
    for (const Kind& k : kinds) {
      Blit b;
      b.tint = {1, 1, 1, 1};
      if (k.tinted) b.tint = {uniform(0, 1), uniform(0, 1), uniform(0, 1), 1};
      if (k.faded) b.tint.a = uniform(0.05f, 0.95f);
      int tw = k.pic ? k.pic->s->w : 1, th = k.pic ? k.pic->s->h : 1;
      b.srcRect = {0, 0, tw, th};
      if (k.part) {
        b.srcRect.x = int(rng() % unsigned(tw / 2));
        b.srcRect.y = int(rng() % unsigned(th / 2));
        b.srcRect.w = tw / 2;
        b.srcRect.h = th / 2;
      }
      float sx = k.scale > 0 ? k.scale : uniform(0.3f, 3.0f);
      float sy = k.scale > 0 ? k.scale : uniform(0.3f, 3.0f);
      float w = k.pic ? b.srcRect.w * sx : uniform(5, 400),
            h = k.pic ? b.srcRect.h * sy : uniform(5, 300);
      // Whole pixels for pictures at their own size, anywhere for the rest; some reach past an
      // edge.
      float x = uniform(-100, W), y = uniform(-80, H);
      if (k.scale == 1) {
        x = float(int(x));
        y = float(int(y));
      }
      Vec2 u{w * std::cos(k.turn), w * std::sin(k.turn)},
          v{-h * std::sin(k.turn), h * std::cos(k.turn)};
      if (k.mirrored) {
        x += u.x;
        y += u.y;
        u = u * -1;
      }
      b.q = {{x, y}, u, v};
      if (k.clipped) b.clip = {int(x) + 10, int(y) + 5, int(w) / 2, int(h) / 2};
      if (k.pic) {
        b.src = k.pic->s;
        b.opaque = k.opaque;
        b.solidInside = k.opaque ? 0 : -1;
      }
      blits.push_back(b);
      names.push_back(k.name);
    }
    // Now and then a picture over the whole target, hiding all before it.
    if (round == 5) {
      Blit cover;
      cover.src = solid.s;
      cover.srcRect = {0, 0, 128, 128};
      cover.q = {{-3, -3}, {W + 6.0f, 0}, {0, H + 6.0f}};
      cover.tint = {1, 1, 1, 1};
      cover.opaque = true;
      cover.solidInside = 0;
      blits.push_back(cover);
    }
  }

  Surface fast(W, H), plain(W, H);
  drawBlits(fast.s, blits);
  drawBlitsPlain(plain.s, blits);
  EXPECT_EQ(differing(fast, plain), 0) << "rows that differ";

  // Each kind alone over the clear, so that a fault names its kind.
  for (size_t i = 0; i < std::size(kinds); ++i) {
    SCOPED_TRACE(names[i]);
    std::vector<Blit> one{clear, blits[1 + i]};
    drawBlits(fast.s, one);
    drawBlitsPlain(plain.s, one);
    EXPECT_EQ(differing(fast, plain), 0) << "rows that differ";
  }
}

// A desktop draws on as many threads as it has, up to four; only a page whose threads share no
// memory draws on one.
TEST(SoftBlit, DrawsOnTheMachinesThreads) {
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  EXPECT_EQ(drawThreadsHere(), std::min(4, cores));
}

}  // namespace
}  // namespace kf
