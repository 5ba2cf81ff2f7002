// Pictures are SVG files, rasterised at the size they are shown so they stay
// sharp at any window size. Sizes are rounded up to a short ladder, so a
// window being resized or a sprite pulsing in size re-rasterises a picture a
// handful of times rather than every frame.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <utility>

#include "engine/core/Math.h"

namespace kf {

class SvgCache {
 public:
  struct Texture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
  };

  SvgCache(SDL_Renderer* r, std::string contentDir);
  ~SvgCache();
  SvgCache(const SvgCache&) = delete;
  SvgCache& operator=(const SvgCache&) = delete;

  // `path` rasterised so that its longer side has at least `pixels` pixels;
  // null when the picture cannot be read (logged once per path).
  const Texture* get(const std::string& path, float pixels);
  // The picture's own size in SVG units; {0, 0} when it cannot be read.
  Vec2 naturalSize(const std::string& path);
  // Drops rasters not used for a while (old window sizes, finished scenes).
  void endFrame();

  static int quantise(float pixels);

 private:
  struct Source {
    std::string bytes;
    bool ok = false;
    Vec2 natural;
  };
  struct Raster {
    Texture t;
    long lastUsed = 0;
  };
  Source& source(const std::string& path);

  SDL_Renderer* renderer_;
  std::string contentDir_;
  int maxSide_ = 4096;
  long frame_ = 0;
  std::map<std::string, Source> sources_;
  std::map<std::pair<std::string, int>, Raster> rasters_;
};

}  // namespace kf
