// Turns a DrawList into pixels on an SDL_Renderer. The window and headless
// screenshots (a software renderer on a surface) run this same code, so a
// screenshot shows exactly what the window would.
//
// Pictures are rasterised at the size they are shown. A sliced interface
// image keeps the outer quarter of its picture on each side at the picture's
// own size (in interface units) and stretches the middle. An interface image
// with no picture is a plain rectangle of its colour; a world sprite with
// none draws nothing.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/platform/sdl/SvgCache.h"
#include "engine/platform/sdl/TextCache.h"
#include "engine/render/Render.h"

namespace kf {

class SdlRenderer {
 public:
  SdlRenderer(SDL_Renderer* r, const FontFiles& fonts, const std::string& contentDir);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears to the list's background, draws its world, then its interface.
  // The list is scaled to the renderer's output when their sizes differ.
  void draw(const DrawList& list);
  // An interface item (pixels, origin bottom left) over what is drawn: the
  // desktop's own overlays.
  void drawOverlay(const DrawItem& item, Vec2 screen);
  // Lets the caches drop what has not been drawn for a while.
  void endFrame();

  SDL_Renderer* sdl() const { return r_; }
  TextCache& text() { return text_; }

  // From an item's local units to SDL pixels (origin top left, y down).
  struct Xf {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  };
  static Xf worldToPixels(const DrawItem& it, const DrawList& list);
  static Xf uiToPixels(const DrawItem& it, Vec2 screen);

 private:
  void drawItem(const DrawItem& it, Xf xf, Vec2 screen);
  void drawPicture(const DrawItem& it, const Xf& xf, Vec2 screen);
  void drawSliced(const DrawItem& it, const Xf& xf, Vec2 screen);
  void drawText(const DrawItem& it, const Xf& xf, Vec2 screen);
  // Copies `src` of `tex` (null: all of it) onto the local rectangle `local`.
  void copy(SDL_Texture* tex, const SDL_Rect* src, Rect local, const Xf& xf, Vec2 screen);
  void tint(SDL_Texture* tex, const Color& c);

  SDL_Renderer* r_;
  SvgCache svg_;
  TextCache text_;
  SDL_Texture* white_ = nullptr;
};

}  // namespace kf
