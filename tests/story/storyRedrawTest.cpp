// The story's screens drawn as the window draws them, only where something changed since the
// last frame, are byte for byte what a whole redraw of every frame draws: the characters
// standing (nothing drawn), jumping and falling back (a little drawn).
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/runtime/Engine.h"
#include "story/PlayerScr.h"
#include "story/girlScr.h"
#include "story/roomScr.h"

namespace {

// The size of the engine's screen and of both surfaces. A frame whose drawn areas add up to 960 *
// 540 = 518400 pixels counts as a whole redraw below.
constexpr int kW = 960, kH = 540;

// Steps through each surface by its own pitch, so padding after a row's 960 * 4 = 3840 bytes is
// never compared. The 4 holds only for a 32-bit pixel format.
bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
  for (int y = 0; y < kH; ++y)
    if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                    static_cast<const char*>(b->pixels) + y * b->pitch, size_t(kW) * 4) != 0)
      return false;
  return true;
}

TEST(storyRedraw, WhatChangedDrawnAloneIsTheWholeRedrawEveryFrame) {
  ASSERT_EQ(TTF_Init(), 0);
  {
    kf::Engine engine;
    engine.platform().setScreenSize({kW, kH});
    engine.loadBuildList(KF_CONTENT_DIR);
    resetGameState();
    MyConst::sound = 0;
    engine.prefs.setInt("progress", 27);
    ASSERT_TRUE(engine.loadSceneNow(1));
    SDL_Surface* mine = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    {
      // The renderers live in a block of their own so that they are gone before the surfaces they
      // draw into are freed.
      kf::SdlRenderer keeping(mine, kf::findFonts(), KF_CONTENT_DIR);
      keeping.redrawChanged();
      kf::SdlRenderer plain(whole, kf::findFonts(), KF_CONTENT_DIR);
      int still = 0, little = 0, all = 0, differ = 0;
      for (int f = 0; f < 240; ++f) {
        // At 1/60 s a frame, the characters stand for 1.5 s first, and 150 frames remain for the
        // jump and the fall.
        if (f == 90) {
          PlayerScr::instance->goJump();
          girlScr::instance->goJump();
        }
        engine.frame(1.0f / 60);
        kf::DrawList list = engine.drawList();
        keeping.draw(list);
        plain.draw(list);
        // Both renderers drew the same list, and mine keeps its pixels between frames, so an area
        // wrongly skipped stays stale and is counted here.
        if (!samePixels(mine, whole)) ++differ;
        long drawn = 0;
        for (const SDL_Rect& r : keeping.drawnAreas()) drawn += long(r.w) * r.h;
        if (drawn == 0)
          ++still;
        else if (drawn == long(kW) * kH)
          ++all;
        else
          ++little;
        keeping.endFrame();
        plain.endFrame();
      }
      EXPECT_EQ(differ, 0) << "frames unlike a whole redraw";
      EXPECT_GT(still, 30) << "standing frames drew nothing";
      EXPECT_GT(little, 10) << "the jumps drew only what moved";
      EXPECT_GE(all, 1);
    }
    SDL_FreeSurface(mine);
    SDL_FreeSurface(whole);
  }
  TTF_Quit();
}

}  // namespace
