#include "engine/platform/sdl/SvgCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace kf {
namespace {

// Each step about a third larger than the last: a picture is never drawn
// from more than 1.5 times its shown size, which linear filtering handles.
constexpr int kLadder[] = {8,   12,  16,  24,  32,   48,   64,   96,   128,  192,
                           256, 384, 512, 768, 1024, 1536, 2048, 3072, 4096, 6144};

// Rasters unused this many frames are dropped.
constexpr long kKeepFrames = 600;

// SDL_image leaves the stream open; 0 rasterises at the picture's own size.
SDL_Surface* rasterise(const std::string& bytes, int side) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, side, side);
  SDL_RWclose(rw);
  return s;
}

}  // namespace

SvgCache::SvgCache(SDL_Renderer* r, std::string contentDir)
    : renderer_(r), contentDir_(std::move(contentDir)) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) == 0 && info.max_texture_width > 0)
    maxSide_ = std::min({maxSide_, info.max_texture_width, info.max_texture_height});
}

SvgCache::~SvgCache() {
  for (auto& [k, r] : rasters_)
    if (r.t.tex) SDL_DestroyTexture(r.t.tex);
}

int SvgCache::quantise(float pixels) {
  for (int s : kLadder)
    if (s >= pixels) return s;
  return kLadder[std::size(kLadder) - 1];
}

SvgCache::Source& SvgCache::source(const std::string& path) {
  auto it = sources_.find(path);
  if (it != sources_.end()) return it->second;
  Source& s = sources_[path];
  std::ifstream in(contentDir_ + "/" + path, std::ios::binary);
  if (!in) {
    log::warn("picture " + path + ": cannot read " + contentDir_ + "/" + path);
    return s;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  s.bytes = buf.str();
  // A small raster tells the picture's proportions; at scale 1 it also tells
  // its own size, which nine-slice panels keep at their corners.
  SDL_Surface* probe = rasterise(s.bytes, 0);
  if (!probe) {
    log::warn("picture " + path + ": not a readable SVG (" + SDL_GetError() + ")");
    return s;
  }
  s.natural = {float(probe->w), float(probe->h)};
  SDL_FreeSurface(probe);
  s.ok = s.natural.x > 0 && s.natural.y > 0;
  return s;
}

Vec2 SvgCache::naturalSize(const std::string& path) { return source(path).natural; }

const SvgCache::Texture* SvgCache::get(const std::string& path, float pixels) {
  Source& src = source(path);
  if (!src.ok) return nullptr;
  int side = std::min(quantise(pixels), maxSide_);
  auto key = std::make_pair(path, side);
  auto it = rasters_.find(key);
  if (it == rasters_.end()) {
    Raster r;
    // Both sides are asked at `side`: SDL_image keeps the proportions, so
    // the longer side comes out at `side`.
    SDL_Surface* s = rasterise(src.bytes, side);
    if (s) {
      r.t.tex = SDL_CreateTextureFromSurface(renderer_, s);
      r.t.w = s->w;
      r.t.h = s->h;
      SDL_FreeSurface(s);
    }
    if (!r.t.tex) {
      log::warn("picture " + path + ": cannot rasterise at " + std::to_string(side) + " (" +
                SDL_GetError() + ")");
    } else {
      SDL_SetTextureBlendMode(r.t.tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(r.t.tex, SDL_ScaleModeLinear);
    }
    it = rasters_.emplace(key, r).first;
  }
  it->second.lastUsed = frame_;
  return it->second.t.tex ? &it->second.t : nullptr;
}

void SvgCache::endFrame() {
  ++frame_;
  if (frame_ % 60) return;
  for (auto it = rasters_.begin(); it != rasters_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.t.tex) SDL_DestroyTexture(it->second.t.tex);
      it = rasters_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace kf
