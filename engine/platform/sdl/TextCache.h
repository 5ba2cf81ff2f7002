// Texts are rendered once per string and size and kept as textures: most of
// the game's texts stay the same for many frames. Every text must show Latin
// and Cyrillic, so the font is DejaVu Sans found through fontconfig unless a
// setting names another file (or, where there is no fontconfig, the content's own).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/sdl/SvgCache.h"
#include "engine/render/Render.h"
#include "engine/render/TextBudget.h"

namespace kf {

struct FontFiles {
  std::string regular, bold;
  bool syntheticBold = false;  // one file given: bold is drawn by SDL_ttf
  // A font of the content's own (bundledFonts): the files' bytes, read once through the
  // platform's content reader. Null: the files are opened from the disk.
  std::shared_ptr<const std::string> regularBytes, boldBytes;
};
// `file` empty: DejaVu Sans and DejaVu Sans Bold; throws std::runtime_error
// when no font covering Cyrillic can be found.
FontFiles findFonts(const std::string& file = {});

// Where there is no fontconfig (a browser page, a phone) DejaVu comes with the content, as these
// files of its folder; the platform takes them in place of findFonts' (kFontconfig false).
inline constexpr const char* kBundledFont = "fonts/DejaVuSans.ttf";
inline constexpr const char* kBundledBoldFont = "fonts/DejaVuSans-Bold.ttf";
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
inline constexpr bool kFontconfig = false;
#else
inline constexpr bool kFontconfig = true;
#endif
// The content folder's fonts, read through the content reader (engine/core/Files.h); without
// the bold file the regular one is drawn bold. Throws std::runtime_error naming the regular file
// when it cannot be read.
FontFiles bundledFonts(const std::string& contentDir);

// The most a text's raster may take is in render/TextBudget.h: a scene
// with a text that cannot fit is refused when it is built, and a text that
// still passes the budget here (a larger screen, another font, a text set
// while playing) is not drawn, with one warning naming its start. All the
// rasters kept at once hold at most kMaxTextCachePixels: past it the ones not
// drawn this frame go first, and a text that still does not fit is not drawn
// (one warning).

class TextCache {
 public:
  TextCache(SDL_Renderer* r, FontFiles fonts);  // r null: surfaces for the software blitter
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // White text at `pt` pixels per em; lines break at "\n" and, when `wrapPx`
  // is above 0, between words so no line is wider. Lines are aligned within
  // the widest. Null for an empty text or one that cannot be rendered.
  const Raster* get(const std::string& text, int pt, bool bold, TextAlign align, int wrapPx);
  void endFrame();

  // The lines `text` is laid out in, for tests and measuring.
  std::vector<std::string> layout(const std::string& text, int pt, bool bold, int wrapPx);

 private:
  TTF_Font* font(int pt, bool bold);
  struct Entry {
    Raster t;
    long lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  FontFiles files_;
  long frame_ = 0;
  long long pixels_ = 0;  // of every raster in entries_
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, bool, int, int>, Entry> entries_;
};

}  // namespace kf
