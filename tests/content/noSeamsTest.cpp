// Pictures that meet leave no seam. Where two pictures of the shipped content meet edge to edge
// (a sky and the colour that goes on below it, one room's sky and the next), the screen must not
// show a thin line across: a row (or column) of pixels unlike the two beside it, which agree with
// each other. Rendered headless at 4:3, 16:9 and 21:9: every chapter's, level's and the bonus
// world's first view.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"

namespace {

struct Rgb {
  int r, g, b;
};

Rgb pixel(SDL_Surface* s, int x, int y) {
  Uint32 v = 0;
  auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  std::memcpy(&v, p, s->format->BytesPerPixel);
  Uint8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return {r, g, b};
}

int diff(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The first line across (a row, or a column when `columns`) where most of the picture has a pixel
// unlike both neighbours while the neighbours agree; -1 when there is none.
int seam(SDL_Surface* s, bool columns) {
  const int along = columns ? s->h : s->w, lines = columns ? s->w : s->h;
  for (int i = 1; i + 1 < lines; ++i) {
    int odd = 0, seen = 0;
    for (int j = 0; j < along; j += 4, ++seen) {
      auto at = [&](int k) { return columns ? pixel(s, k, j) : pixel(s, j, k); };
      const Rgb a = at(i - 1), b = at(i), c = at(i + 1);
      if (diff(a, b) > 8 && diff(b, c) > 8 && diff(a, c) < 8) ++odd;
    }
    if (odd * 2 > seen) return i;
  }
  return -1;
}

struct Place {
  int scene;
  int chapter;  // story only
  int w, h;
};

std::string nameOf(const Place& p) {
  std::ostringstream s;
  if (p.scene == 1)
    s << "chapter_" << p.chapter;
  else
    s << "scene_" << p.scene;
  s << "_" << p.w << "x" << p.h;
  return s.str();
}

class noSeams : public ::testing::TestWithParam<Place> {};

TEST_P(noSeams, WherePicturesMeet) {
  const Place p = GetParam();
  kf::SdlOptions o;
  o.headless = true;
  o.width = p.w;
  o.height = p.h;
  o.contentDir = KF_CONTENT_DIR;
  kf::SdlPlatform platform(o);
  kf::Engine engine(&platform);
  engine.loadBuildList(KF_CONTENT_DIR);
  resetGameState();
  MyConst::sound = 0;
  MyConst::lang = 0;
  LocScr::setLaguage(0);
  engine.prefs.setInt("progress", p.chapter);
  ASSERT_TRUE(engine.loadSceneNow(p.scene));
  for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("kf-seams-" + std::to_string(::getpid()) + "-" + nameOf(p) + ".png");
  ASSERT_TRUE(platform.screenshot(engine.drawList(), file.string()));
  SDL_Surface* s = IMG_Load(file.string().c_str());
  std::filesystem::remove(file);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(seam(s, false), -1) << nameOf(p) << ": a seam across at this row";
  EXPECT_EQ(seam(s, true), -1) << nameOf(p) << ": a seam down at this column";
  SDL_FreeSurface(s);
}

// Every chapter of the story, every level and the bonus world's start, at each shape of screen.
std::vector<Place> everyPlace() {
  std::vector<Place> all;
  for (auto [w, h] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{1680, 720}}) {
    for (int ch = 0; ch <= 35; ++ch) all.push_back({1, ch, w, h});
    for (int scene = 3; scene <= 11; ++scene) all.push_back({scene, 0, w, h});
    all.push_back({13, 0, w, h});
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Shipped, noSeams, ::testing::ValuesIn(everyPlace()),
                         [](const ::testing::TestParamInfo<Place>& i) { return nameOf(i.param); });

}  // namespace
