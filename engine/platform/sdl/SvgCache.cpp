#include "engine/platform/sdl/SvgCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/SvgSize.h"

namespace kf {
namespace {

// Each step about 9% larger than the last, so a picture is never drawn from
// much more than its shown size, even with nearest sampling.
constexpr int kMaxLadder = 8192;
const std::vector<int>& ladder() {
  static const std::vector<int> steps = [] {
    std::vector<int> v;
    for (int k = 0;; ++k) {
      int s = int(std::lround(8 * std::pow(2.0, k / 8.0)));
      if (v.empty() || s > v.back()) v.push_back(s);
      if (s >= kMaxLadder) break;
    }
    return v;
  }();
  return steps;
}

// Pictures declaring more than this a side are probed at this size.
constexpr int kProbeSide = 2048;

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

Raster upload(SDL_Renderer* r, SDL_Surface* s) {
  Raster t;
  t.w = s->w;
  t.h = s->h;
  if (r) {
    t.tex = SDL_CreateTextureFromSurface(r, s);
    if (t.tex) {
      SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
    }
  } else {
    t.surf = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  }
  return t;
}

void release(Raster& t) {
  if (t.tex) SDL_DestroyTexture(t.tex);
  if (t.surf) SDL_FreeSurface(t.surf);
  t = {};
}

SvgCache::SvgCache(SDL_Renderer* r, std::string contentDir)
    : renderer_(r), contentDir_(std::move(contentDir)) {
  SDL_RendererInfo info;
  if (r && SDL_GetRendererInfo(r, &info) == 0 && info.max_texture_width > 0)
    maxSide_ = std::min({maxSide_, info.max_texture_width, info.max_texture_height});
}

SvgCache::~SvgCache() {
  for (auto& [k, r] : rasters_) release(r.t);
}

int SvgCache::quantise(float pixels) {
  for (int s : ladder())
    if (s >= pixels) return s;
  return ladder().back();
}

SvgCache::Source& SvgCache::source(const std::string& path) {
  auto it = sources_.find(path);
  if (it != sources_.end()) return it->second;
  Source& s = sources_[path];
  std::string why;
  if (!readFolderFile(contentDir_, path, kMaxPictureBytes, s.bytes, why)) {
    log::warn("picture " + path + ": " + why);
    return s;
  }
  if (std::string p = svgProblem(s.bytes, &s.natural); !p.empty()) {
    log::warn("picture " + path + ": " + p);
    s.bytes.clear();
    return s;
  }
  s.ok = true;
  return s;
}

std::string svgProblem(const std::string& bytes, Vec2* natural) {
  if (std::string p = pictureSizeProblem(bytes); !p.empty()) return p;
  Vec2 declared;
  std::string why;
  svgDeclaredSize(bytes, declared, why);
  // A raster at scale 1 tells the picture's own size, which nine-slice
  // panels keep at their corners; a large picture is probed smaller and
  // keeps the size it declares.
  bool small = declared.x <= kProbeSide && declared.y <= kProbeSide;
  SDL_Surface* probe = rasterise(bytes, small ? 0 : kProbeSide);
  if (!probe) return std::string("not a readable SVG (") + SDL_GetError() + ")";
  Vec2 size = small ? Vec2{float(probe->w), float(probe->h)} : declared;
  bool drawn = probe->w > 0 && probe->h > 0;
  SDL_FreeSurface(probe);
  if (!drawn || !(size.x > 0 && size.y > 0)) return "not a readable SVG (it has no size)";
  if (natural) *natural = size;
  return {};
}

Vec2 SvgCache::naturalSize(const std::string& path) { return source(path).natural; }

const Raster* SvgCache::get(const std::string& path, float pixels) {
  Source& src = source(path);
  if (!src.ok) return nullptr;
  int side = std::min(quantise(pixels), maxSide_);
  auto key = std::make_pair(path, side);
  auto it = rasters_.find(key);
  if (it == rasters_.end()) {
    Entry r;
    // Both sides are asked at `side`: SDL_image keeps the proportions, so
    // the longer side comes out at `side`.
    if (SDL_Surface* s = rasterise(src.bytes, side)) {
      r.t = upload(renderer_, s);
      SDL_FreeSurface(s);
    }
    if (!r.t.ok())
      log::warn("picture " + path + ": cannot rasterise at " + std::to_string(side) + " (" +
                SDL_GetError() + ")");
    it = rasters_.emplace(key, r).first;
  }
  it->second.lastUsed = frame_;
  return it->second.t.ok() ? &it->second.t : nullptr;
}

void SvgCache::endFrame() {
  ++frame_;
  if (frame_ % 60) return;
  for (auto it = rasters_.begin(); it != rasters_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      release(it->second.t);
      it = rasters_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace kf
