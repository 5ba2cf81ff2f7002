// Turns a DrawList into pixels. The window draws through an SDL_Renderer;
// headless screenshots draw into a surface with the software blitter. Both
// run this same code down to the last step, the copy of one picture onto one
// quad, so a screenshot shows what the window would.
//
// Pictures are rasterised at the size they are shown, when they are shown:
// those within half a screen of the view are made ready ahead of the camera
// (on a thread of their own), those further off not at all; so are those
// under a plain rectangle that covers the screen (a fade to black). A sliced interface
// image keeps the outer quarter of its picture on each side at the picture's
// own size (in interface units) and stretches the middle. An interface image
// with no picture is a plain rectangle of its colour; a world sprite with
// none draws nothing.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/SoftBlit.h"
#include "engine/platform/sdl/SvgCache.h"
#include "engine/platform/sdl/TextCache.h"
#include "engine/render/Render.h"

namespace kf {

class SdlRenderer {
 public:
  SdlRenderer(SDL_Renderer* r, const FontFiles& fonts, const std::string& contentDir);
  // Software: draws into `target` (ARGB8888, owned by the caller).
  SdlRenderer(SDL_Surface* target, const FontFiles& fonts, const std::string& contentDir);
  ~SdlRenderer();
  // Software: draws into another surface from now on (the window's, anew
  // after a resize); the pictures and texts it keeps stay.
  void retarget(SDL_Surface* target) { target_ = target; }
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears to the list's background, draws its world inside the viewport
  // (black bars beside it), then its interface over the whole screen.
  // The list is scaled to the output when their sizes differ.
  void draw(const DrawList& list);
  // An interface item (pixels, origin bottom left) over what is drawn: the
  // desktop's own overlays.
  void drawOverlay(const DrawItem& item, Vec2 screen);
  // Lets the caches drop what has not been drawn for a while.
  void endFrame();
  // Software, into a target that keeps its pixels between frames (the window's surface): each
  // draw() rasterises only where items changed since the last one, nothing for an unchanged
  // picture, and what it leaves on the target is byte for byte what a whole redraw draws. A
  // new target, a new frame (camera, screen, background) or an overlay drawn since, and the
  // next draw is whole.
  void redrawChanged() { keep_ = true; }
  // The areas of the target the last draw() wrote: empty when the picture stood as it was.
  const std::vector<SDL_Rect>& drawnAreas() const { return drawn_; }

  TextCache& text() { return text_; }
  const SvgCache& pictures() const { return svg_; }
  // Pictures' rasters kept in `folder` between runs (a window's: see RasterStore).
  void keepRastersIn(const std::string& folder) { svg_.keepOnDisk(folder); }
  // One picture at a time, far apart (screenshots): nothing is made ahead
  // for a frame that may never come, and only the last picture's rasters
  // are sure to be kept.
  void stills() {
    ahead_ = false;
    svg_.budget = 0;
  }

  // From an item's local units to SDL pixels (origin top left, y down).
  struct Xf {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  };
  static Xf worldToPixels(const DrawItem& it, const DrawList& list);
  // The list's viewport, the whole screen when it names none.
  static Rect viewportOf(const DrawList& list);
  static Xf uiToPixels(const DrawItem& it, Vec2 screen);

 private:
  Vec2 outputSize() const;
  void drawItem(const DrawItem& it, Xf xf);
  void drawPicture(const DrawItem& it, const Xf& xf);
  void drawSliced(const DrawItem& it, const Xf& xf);
  void drawText(const DrawItem& it, const Xf& xf);
  // Copies `src` of `pic` (null src: all of it; null pic: a plain
  // rectangle) tinted by `c` onto the local rectangle `local`.
  void copy(const Raster* pic, const SDL_Rect* src, Rect local, const Xf& xf, const Color& c);
  void flush();  // software: draws the copies gathered so far
  // Software, at the end of draw(): the copies gathered, over the whole target or, redrawing
  // only what changed, inside the areas of the items that differ from the last frame's.
  void flushFrame(const DrawList& list, size_t firstShown);
  // Where the local rectangle `local` lands: in the area drawn, near it
  // (within kNearBy of its size beyond an edge), or further off.
  enum class Sight { Shown, Near, Away };
  static constexpr float kNearBy = 0.5f;
  Sight sightOf(Rect local, const Xf& xf) const;
  // Whether the item is an upright plain rectangle, or picture of one colour,
  // that leaves nothing of the screen under it to be seen.
  bool coversScreen(const DrawItem& it, const Xf& xf);

  SDL_Renderer* r_ = nullptr;
  SDL_Surface* target_ = nullptr;
  SvgCache svg_;
  TextCache text_;
  SDL_Texture* white_ = nullptr;
  std::vector<Blit> blits_;
  Vec2 out_;                // output pixels of the list being drawn
  Vec2 scale_{1, 1};        // output pixels per list pixel
  SDL_Rect clip_{};         // software: where copies may draw; empty: anywhere
  bool hidden_ = false;     // drawing what a later item covers: made ready, not drawn
  bool gathering_ = false;  // a first pass that asks for every picture shown, drawing nothing
  bool ahead_ = true;       // pictures near the view or hidden are made ready too

  // Redrawing only what changed: what the target shows now, item by item.
  bool keep_ = false;
  struct Shown {
    bool valid = false;
    const void* pixels = nullptr;  // the target it is on
    int w = 0, h = 0, pitch = 0;
    DrawList list;
    size_t firstShown = 0;
    std::vector<SDL_Rect> boxes;  // per item (world, then interface): pixels its copies touch
  } shown_;
  std::vector<size_t> itemBlits_;  // during draw(): each item's first copy in blits_
  std::vector<SDL_Rect> drawn_;
};

}  // namespace kf
