#include "engine/platform/sdl/SvgCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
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

// The side of the raster that proves a picture readable.
constexpr int kProbeSide = 64;
// A picture of one colour all over is drawn from a raster this small;
// larger ones are checked for it first.
constexpr int kFlatSide = 16, kFlatCheck = 256;

// Whether every pixel of `s` (32 bits each) is the same.
bool oneColour(SDL_Surface* s) {
  if (!s || s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return false;
  auto* row0 = static_cast<const Uint8*>(s->pixels);
  Uint32 first = *reinterpret_cast<const Uint32*>(row0);
  bool same = true;
  for (int y = 0; y < s->h && same; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(row0 + y * s->pitch);
    for (int x = 0; x < s->w && same; ++x) same = row[x] == first;
  }
  SDL_UnlockSurface(s);
  return same;
}

// Rasters unused this many frames are dropped.
constexpr long kKeepFrames = 600;

size_t pixelBytes(const Raster& t) { return size_t(t.w) * size_t(t.h) * 4; }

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
    SDL_FreeSurface(s);
    return t;
  }
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888) {
    t.surf = s;
    return t;
  }
  // The rasteriser's bytes are R G B A; the blitter reads 0xAARRGGBB words.
  // Swapped where they lie, the pixels are seen through a surface of that
  // layout: a picture never needs a second copy of itself.
  if (s->format->format == SDL_PIXELFORMAT_ABGR8888 && s->pitch % 4 == 0 &&
      SDL_LockSurface(s) == 0) {
    Uint32 differ = 0;
    int rim = 0;  // one more than the deepest pixel short of full alpha
    for (int y = 0; y < s->h; ++y) {
      auto* px = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      int fromEdgeY = std::min(y, s->h - 1 - y);
      for (int x = 0; x < s->w; ++x) {
        Uint32 v = px[x];
        if (v < 0xFF000000u) rim = std::max(rim, std::min({x, s->w - 1 - x, fromEdgeY}) + 1);
        px[x] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
      }
    }
    if (s->w > 0 && s->h > 0) {
      t.colour = *static_cast<Uint32*>(s->pixels);
      for (int y = 0; y < s->h && !differ; ++y) {
        auto* px = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) differ |= px[x] ^ t.colour;
      }
      t.opaque = rim == 0;
      t.flat = differ == 0;
      // A rim of a few pixels is smoothing; deeper holes leave nothing hidden for sure.
      t.solidInside = rim <= 2 ? rim : -1;
    }
    SDL_UnlockSurface(s);
    t.surf = SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch,
                                                SDL_PIXELFORMAT_ARGB8888);
    if (t.surf) {
      t.owner = s;
      return t;
    }
  }
  t.surf = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return t;
}

void release(Raster& t) {
  if (t.tex) SDL_DestroyTexture(t.tex);
  if (t.surf) SDL_FreeSurface(t.surf);
  if (t.owner) SDL_FreeSurface(t.owner);
  t = {};
}

SvgCache::SvgCache(SDL_Renderer* r, std::string contentDir)
    : renderer_(r), contentDir_(std::move(contentDir)) {
  SDL_RendererInfo info;
  if (r && SDL_GetRendererInfo(r, &info) == 0 && info.max_texture_width > 0)
    maxSide_ = std::min({maxSide_, info.max_texture_width, info.max_texture_height});
}

SvgCache::~SvgCache() {
  {
    std::lock_guard lock(m_);
    stop_ = true;
  }
  wake_.notify_all();
  for (auto& w : workers_) w.join();
  for (auto& [k, j] : jobs_)
    if (j.done) SDL_FreeSurface(j.done);
  for (auto& [k, r] : rasters_) release(r.t);
}

void SvgCache::work() {
  std::unique_lock lock(m_);
  while (true) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    Key key = queue_.front();
    queue_.pop_front();
    Job& job = jobs_[key];  // map nodes stay put while others come and go
    job.started = true;
    lock.unlock();
    SDL_Surface* s = rasterise(*job.bytes, key.second);
    lock.lock();
    job.done = s;
    job.finished = true;
    finished_.notify_all();
  }
}

SvgCache::Entry& SvgCache::keep(const Key& key, const std::string& path, SDL_Surface* s) {
  Entry r;
  if (s) r.t = upload(renderer_, s);
  if (!r.t.ok())
    log::warn("picture " + path + ": cannot rasterise at " + std::to_string(key.second) + " (" +
              (s ? SDL_GetError() : "the rasteriser gave nothing") + ")");
  bytes_ += pixelBytes(r.t);
  r.lastUsed = frame_;
  return rasters_.emplace(key, r).first->second;
}

void SvgCache::collect() {
  if (workers_.empty()) return;
  std::vector<std::pair<Key, SDL_Surface*>> done;
  {
    std::lock_guard lock(m_);
    for (auto it = jobs_.begin(); it != jobs_.end();) {
      if (!it->second.finished) {
        ++it;
        continue;
      }
      done.emplace_back(it->first, it->second.done);
      it = jobs_.erase(it);
    }
  }
  for (auto& [key, s] : done) {
    if (rasters_.count(key)) {
      if (s) SDL_FreeSurface(s);
      continue;
    }
    Entry& e = keep(key, key.first, s);
    e.lastUsed = frame_ - 1;
    e.ahead = true;
  }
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
  // The size the picture declares is the size the rasteriser gives it at
  // scale 1: nothing is rasterised to learn it. Text it cannot read shows
  // when it is first drawn.
  if (std::string p = pictureSizeProblem(s.bytes); !p.empty()) {
    log::warn("picture " + path + ": " + p);
    s.bytes.clear();
    return s;
  }
  svgDeclaredSize(s.bytes, s.natural, why);
  s.ok = true;
  return s;
}

std::string svgProblem(const std::string& bytes, Vec2* natural) {
  if (std::string p = pictureSizeProblem(bytes); !p.empty()) return p;
  Vec2 size;
  std::string why;
  svgDeclaredSize(bytes, size, why);
  // The rasteriser gives a picture the size it declares; a small raster
  // proves that it can read the rest.
  SDL_Surface* probe = rasterise(bytes, kProbeSide);
  if (!probe) return std::string("not a readable SVG (") + SDL_GetError() + ")";
  bool drawn = probe->w > 0 && probe->h > 0;
  SDL_FreeSurface(probe);
  if (!drawn || !(size.x > 0 && size.y > 0)) return "not a readable SVG (it has no size)";
  if (natural) *natural = size;
  return {};
}

Vec2 SvgCache::naturalSize(const std::string& path) { return source(path).natural; }

const Raster* SvgCache::get(const std::string& path, float pixels) {
  return raster(path, pixels, false);
}

void SvgCache::prepare(const std::string& path, float pixels) {
  // With no threads to make it beside the frame, a picture is made when it is first drawn.
  if (threadsHere()) raster(path, pixels, true);
}

void SvgCache::probeFlat(Source& src) {
  if (src.flat >= 0) return;
  SDL_Surface* probe = rasterise(src.bytes, kFlatSide);
  src.flat = oneColour(probe) ? 1 : 0;
  if (src.flat && SDL_LockSurface(probe) == 0) {
    Uint32 v = *static_cast<Uint32*>(probe->pixels);
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, probe->format, &r, &g, &b, &a);
    src.colour = Uint32(a) << 24 | Uint32(r) << 16 | Uint32(g) << 8 | b;
    SDL_UnlockSurface(probe);
  }
  if (probe) SDL_FreeSurface(probe);
}

bool SvgCache::flatColour(const std::string& path, Uint32& colour) {
  Source& src = source(path);
  if (!src.ok) return false;
  probeFlat(src);
  colour = src.colour;
  return src.flat == 1;
}

const Raster* SvgCache::raster(const std::string& path, float pixels, bool prepared) {
  Source& src = source(path);
  if (!src.ok) return nullptr;
  int side = std::min(quantise(pixels), maxSide_);
  // At most the screen's own size, not the step above it: the largest
  // pictures (a sky) are the ones whose every pixel counts.
  if (limit_ > 0) side = std::min(side, limit_);
  if (side > kFlatCheck) probeFlat(src);
  if (src.flat == 1) side = kFlatSide;
  Key key{path, side};
  auto it = rasters_.find(key);
  if (it != rasters_.end()) {
    it->second.lastUsed = frame_;
    return it->second.t.ok() ? &it->second.t : nullptr;
  }
  SDL_Surface* made = nullptr;
  bool have = false, ahead = false;
  if (!workers_.empty() || prepared) {
    std::unique_lock lock(m_);
    auto job = jobs_.find(key);
    if (job != jobs_.end()) {
      if (prepared && !job->second.finished) return nullptr;  // on its way
      if (!job->second.started) {
        // Wanted now and not begun: made here rather than waited for.
        queue_.erase(std::find(queue_.begin(), queue_.end(), key));
        jobs_.erase(job);
      } else {
        ahead = job->second.finished;
        finished_.wait(lock, [&] { return job->second.finished; });
        made = job->second.done;
        have = true;
        jobs_.erase(job);
      }
    } else if (prepared) {
      if (workers_.empty()) {
        // A few, so that a screen of new pictures is rasterised side by side.
        unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 4u) - 1;
        for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { work(); });
      }
      jobs_[key].bytes = &src.bytes;
      queue_.push_back(key);
      wake_.notify_one();
      return nullptr;
    }
  }
  if (!have) made = rasterise(src.bytes, side);
  Entry& e = keep(key, path, made);
  e.ahead = ahead;
  return e.t.ok() ? &e.t : nullptr;
}

void SvgCache::endFrame() {
  collect();
  ++frame_;
  if (frame_ % 60 == 0)
    for (auto it = rasters_.begin(); it != rasters_.end();)
      it = frame_ - it->second.lastUsed > kKeepFrames ? drop(it) : std::next(it);
  // Over the budget: the least recently used go first, never one of the
  // frame just drawn.
  trim(frame_ - 1);
}

void SvgCache::trim(long keepFrom) {
  while (bytes_ > budget) {
    auto oldest = rasters_.end();
    for (auto it = rasters_.begin(); it != rasters_.end(); ++it)
      if (it->second.lastUsed < keepFrom &&
          (oldest == rasters_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == rasters_.end()) break;
    drop(oldest);
  }
}

std::map<SvgCache::Key, SvgCache::Entry>::iterator SvgCache::drop(
    std::map<Key, Entry>::iterator it) {
  bytes_ -= pixelBytes(it->second.t);
  release(it->second.t);
  return rasters_.erase(it);
}

}  // namespace kf
