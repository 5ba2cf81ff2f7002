// A window's frame draws only where items changed since the last one (nothing for a still
// picture), and what it leaves on the screen is byte for byte what drawing the whole list
// draws: a redraw of what changed beside a whole redraw of every frame, compared pixel by pixel.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"

namespace kf {
namespace {

// The same folder is handed to both renderers, so the art paths in the scene below resolve to the
// same pictures for each.
const std::string kContent = std::string(KF_FIXTURE_DIR) + "/platform";
// One size serves the surfaces, the engine's screen and the area checks: a whole frame is 640 *
// 360 = 230400 pixels.
constexpr int kW = 640, kH = 360;

// The steps below look objects up by these names and paths, so a rename here must be made there
// too. Hero and Badge have an alpha below 1: blending them over the last frame's pixels, without
// first restoring what lies under them, would give a picture that the comparison rejects.
const char* kScene = R"({"objects": [
  {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Back", "components": [{"type": "SpriteRenderer", "sprite": "art/panel.svg",
     "size": [18, 10], "tiling": [3, 2]}]},
  {"name": "Left", "position": [-5, 1], "components": [{"type": "SpriteRenderer",
     "sprite": "art/halves.svg", "size": [3, 2], "sortingOrder": 1}]},
  {"name": "Hero", "position": [0, -2], "components": [{"type": "SpriteRenderer",
     "sprite": "art/halves.svg", "size": [1, 1.5], "sortingOrder": 2, "color": [1, 1, 1, 0.8]}]},
  {"name": "Sign", "position": [4, 2], "components": [{"type": "TextMesh", "text": "Hello",
     "sortingOrder": 3}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Badge", "position": [-800, 400], "components": [
      {"type": "RectTransform", "size": [160, 120]}, {"type": "UiImage", "color": [0.2, 0.5, 0.9, 0.7]}]},
    {"name": "Caption", "position": [600, -420], "components": [
      {"type": "RectTransform", "size": [500, 80]}, {"type": "UiText", "text": "Score 0", "fontSize": 40}]}
  ]}
]})";

// The caller owns the surface and frees it. Both targets start from the same fill, so a pixel left
// undrawn on only one of them shows up as a difference.
SDL_Surface* newTarget() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xFF123456);  // what a window shows before its first frame
  return s;
}

// Compares row by row, 4 bytes a pixel, and steps by each surface's own pitch, so padding at the
// end of a row is not compared. Both surfaces must be kW by kH at 32 bits.
bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
  for (int y = 0; y < kH; ++y)
    if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                    static_cast<const char*>(b->pixels) + y * b->pitch, size_t(kW) * 4) != 0)
      return false;
  return true;
}

// Sums the rectangles without merging them, so an overlap counts twice; an empty list gives 0.
long areaOf(const std::vector<SDL_Rect>& areas) {
  long n = 0;
  for (const SDL_Rect& r : areas) n += long(r.w) * r.h;
  return n;
}

// Two renderers get the same draw list each step. After each one the pixels must match, and the
// area the first renderer reports must fit what changed.
TEST(ChangedRedraw, EveryFrameIsWhatAWholeRedrawDrawsAndAStillOneDrawsNothing) {
  ASSERT_EQ(TTF_Init(), 0);
  Engine engine;
  engine.platform().setScreenSize({kW, kH});
  ASSERT_TRUE(engine.loadSceneFromJson(kScene, "redraw"));
  SDL_Surface* mine = newTarget();
  SDL_Surface* whole = newTarget();
  {
    SdlRenderer keeping(mine, findFonts(), kContent);
    // Only this renderer is switched to drawing changes; the other stays as constructed and serves
    // as the reference.
    keeping.redrawChanged();
    SdlRenderer plain(whole, findFonts(), kContent);
    Object* hero = engine.find("Hero");
    ASSERT_NE(hero, nullptr);
    // Whole means exactly 230400 pixels, Nothing exactly 0, and Little more than 0 but under a
    // quarter of the frame, 57600.
    enum class Expect { Whole, Nothing, Little };
    struct Step {
      const char* what;
      std::function<void()> change;
      Expect drawn;
      bool overlay = false;
    };
    // Read before any step runs, so the hero's later positions are offsets from its start and do
    // not add up: the second move ends at x + 0.105, not x + 0.205.
    const float x = hero->position().x;
    // The order matters, since each step changes the scene the one before it left. The still steps
    // check that a change is drawn once and not again on the next frame.
    const Step steps[] = {
        {"the first frame", [] {}, Expect::Whole},
        {"nothing changed", [] {}, Expect::Nothing},
        {"nothing changed again", [] {}, Expect::Nothing},
        {"the hero steps right", [&] { hero->setPosition(x + 0.1f, -2); }, Expect::Little},
        {"and again, by a fraction of a pixel", [&] { hero->setPosition(x + 0.105f, -2); },
         Expect::Little},
        {"the hero turns", [&] { hero->setRotation(20); }, Expect::Little},
        {"its picture flips", [&] { hero->get<SpriteRenderer>()->flipX = true; }, Expect::Little},
        {"its tint changes",
         [&] {
           hero->get<SpriteRenderer>()->color = {1, 0.5f, 0.5f, 1};
         },
         Expect::Little},
        {"a sign's text changes",
         [&] { engine.find("Sign")->get<TextMesh>()->text = "Hello there"; }, Expect::Little},
        {"an interface text changes",
         [&] { engine.find("Canvas/Caption")->get<UiText>()->text = "Score 10"; }, Expect::Little},
        {"an interface image fades",
         [&] { engine.find("Canvas/Badge")->get<UiImage>()->color.a = 0.3f; }, Expect::Little},
        {"still again", [] {}, Expect::Nothing},
        {"an item goes", [&] { engine.find("Left")->setActive(false); }, Expect::Whole},
        {"still after it went", [] {}, Expect::Nothing},
        {"the camera moves", [&] { engine.find("Camera")->setPosition(0.5f, 0); }, Expect::Whole},
        {"an overlay drawn over the frame", [] {}, Expect::Nothing, true},
        {"the frame after an overlay", [] {}, Expect::Whole},
        {"the hero walks off the picture it stood on", [&] { hero->setPosition(x - 3, -2); },
         Expect::Little},
    };
    // Built by hand and never put in the scene, so no draw list contains it. It is half
    // transparent, so the pixels beneath it count in the comparison.
    DrawItem overlay;
    overlay.kind = DrawItem::Kind::UiImage;
    overlay.size = {100, 100};
    overlay.tx = 320;
    overlay.ty = 180;
    overlay.color = {1, 1, 1, 0.5f};
    for (const Step& s : steps) {
      SCOPED_TRACE(s.what);
      // The change comes before the draw list is taken, so this step's frame already shows it.
      s.change();
      DrawList list = engine.drawList();
      keeping.draw(list);
      plain.draw(list);
      // The overlay goes on top of the finished frame on both targets. Its own step still expects
      // a drawn area of 0, and the step after it expects a whole redraw, which takes the overlay's
      // pixels off again.
      if (s.overlay) {
        keeping.drawOverlay(overlay, list.screen);
        plain.drawOverlay(overlay, list.screen);
      }
      EXPECT_TRUE(samePixels(mine, whole)) << "the picture differs from a whole redraw";
      // Read before endFrame, while the areas still belong to the frame just drawn.
      long drawn = areaOf(keeping.drawnAreas());
      switch (s.drawn) {
        case Expect::Whole:
          EXPECT_EQ(drawn, long(kW) * kH);
          break;
        case Expect::Nothing:
          EXPECT_EQ(drawn, 0);
          break;
        case Expect::Little:
          EXPECT_GT(drawn, 0);
          EXPECT_LT(drawn, long(kW) * kH / 4) << "more than the change was drawn";
          break;
      }
      keeping.endFrame();
      plain.endFrame();
    }
  }
  // The block above has ended both renderers, so the surfaces they draw on and the font library
  // are let go only after them.
  SDL_FreeSurface(mine);
  SDL_FreeSurface(whole);
  TTF_Quit();
}

}  // namespace
}  // namespace kf
