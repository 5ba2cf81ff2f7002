// Pictures are SVG files, rasterised at the size they are shown so they stay
// sharp at any window size. Sizes are rounded up a ladder of small steps, so
// a window being resized or a sprite pulsing in size re-rasterises a picture
// now and then rather than every frame.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Threads.h"
#include "engine/platform/sdl/RasterStore.h"

namespace kf {

// A rendered picture or text: a GPU texture when drawn through an
// SDL_Renderer, else an ARGB8888 surface for the software blitter.
struct Raster {
  SDL_Texture* tex = nullptr;
  SDL_Surface* surf = nullptr;
  SDL_Surface* owner = nullptr;  // holds surf's pixels when surf is a view of them
  int w = 0, h = 0;
  // Software pictures: no pixel with less than full alpha; every pixel the
  // same (0xAARRGGBB `colour`); the width of the rim beyond which every
  // pixel has full alpha (-1: none), edges a rasteriser smooths.
  bool opaque = false, flat = false;
  Uint32 colour = 0;
  int solidInside = -1;
  bool ok() const { return tex || surf; }
};
// Hands a rendered surface over to the renderer's kind (null: software),
// which takes it: a texture's surface is freed as soon as the texture is
// made, so a picture lies in memory twice only for that moment; a software
// one keeps the surface's own pixels, never a copy.
Raster upload(SDL_Renderer* r, SDL_Surface* s);
void release(Raster& t);

// Why these bytes cannot be a picture ("" when they can): a size it does not
// declare or that is too large (SvgSize.h), or text the rasteriser cannot
// read. Fills `natural`, the picture's own size, when it can.
std::string svgProblem(const std::string& bytes, Vec2* natural = nullptr);

class SvgCache {
 public:
  SvgCache(SDL_Renderer* r, std::string contentDir);  // r null: surfaces
  ~SvgCache();
  SvgCache(const SvgCache&) = delete;
  SvgCache& operator=(const SvgCache&) = delete;

  // `path` rasterised so that its longer side has at least `pixels` pixels;
  // null when the picture cannot be read (logged once per path and size).
  const Raster* get(const std::string& path, float pixels);
  // The same raster made ready for a coming frame (a picture just outside
  // the view, or hidden for now): kept if it is there, else rasterised on a
  // thread of the cache's own, so no frame waits for it. A get of it meanwhile
  // waits for that raster, or makes it itself if it has not started.
  void prepare(const std::string& path, float pixels);
  // The picture's own size in SVG units; {0, 0} when it cannot be read.
  Vec2 naturalSize(const std::string& path);
  // True, with its colour (0xAARRGGBB), when the picture is one colour all over.
  bool flatColour(const std::string& path, Uint32& colour);
  // The largest side a raster is made at: a picture shown larger than the
  // screen is drawn from a raster whose longer side is the screen's (0: no
  // limit but the renderer's).
  void limit(int side) { limit_ = side; }
  // Drops rasters not used for a while (old window sizes, finished scenes),
  // and the least recently used ones beyond the byte budget.
  void endFrame();
  // Drops the least recently used rasters beyond the budget, none used in
  // the frame being drawn: called once every picture it shows was asked for.
  void trimNow() { trim(frame_); }

  static int quantise(float pixels);
  // The bytes of pixels kept, and the most kept at the end of a frame:
  // rasters of pictures drawn in the last frame always stay.
  size_t bytes() const { return bytes_; }
  // Whether a raster of `path`, of any size, is kept.
  bool holds(const std::string& path) const {
    auto it = rasters_.lower_bound({path, 0});
    return it != rasters_.end() && it->first.first == path;
  }
  // Whether a kept raster of `path` came from the cache's threads with no
  // frame waiting for it.
  bool madeAhead(const std::string& path) const {
    for (auto it = rasters_.lower_bound({path, 0}); it != rasters_.end() && it->first.first == path;
         ++it)
      if (it->second.ahead) return true;
    return false;
  }
  size_t budget = size_t(48) << 20;
  // Rasters are kept in `folder` between runs too (a window's; see RasterStore), and read back
  // from there when they are asked for again; empty: none kept.
  // Rasters are written by the cache's workers, beside the frame: where no thread may start (a
  // page without shared memory) nothing is kept, rather than copies piling up unwritten.
  void keepOnDisk(const std::string& folder) {
    store_ = folder.empty() || !threadsHere() ? nullptr : std::make_unique<RasterStore>(folder);
  }

 private:
  struct Source {
    std::string bytes;
    bool ok = false;
    Vec2 natural;
    int flat = -1;      // one colour all over (drawn from a tiny raster); -1 not known yet
    Uint32 colour = 0;  // that colour
  };
  using Key = std::pair<std::string, int>;
  // A raster asked for ahead, made on the worker; `done` once `finished`.
  struct Job {
    const std::string* bytes = nullptr;
    bool started = false, finished = false;
    SDL_Surface* done = nullptr;
  };
  struct Entry {
    Raster t;
    long lastUsed = 0;
    bool ahead = false;  // made by the cache's threads, no frame waiting for it
  };
  Source& source(const std::string& path);
  void probeFlat(Source& src);
  const Raster* raster(const std::string& path, float pixels, bool prepared);
  // Takes what the worker has finished into the kept rasters.
  void collect();
  Entry& keep(const Key& key, const std::string& path, SDL_Surface* s);
  void trim(long keepFrom);  // never a raster used since frame keepFrom
  std::map<Key, Entry>::iterator drop(std::map<Key, Entry>::iterator it);
  void work();
  // `bytes` at `side`: read back from the store when it is there, else rasterised (and kept
  // there by the cache's threads, never on a frame's time).
  SDL_Surface* make(const std::string& bytes, int side);

  SDL_Renderer* renderer_;
  std::string contentDir_;
  int maxSide_ = 4096;
  int limit_ = 0;
  long frame_ = 0;
  size_t bytes_ = 0;
  std::map<std::string, Source> sources_;  // never erased: jobs point at their bytes
  std::map<Key, Entry> rasters_;

  std::vector<std::thread> workers_;  // started with the first raster asked for ahead
  std::mutex m_;
  std::condition_variable wake_, finished_;
  std::deque<Key> queue_;
  std::map<Key, Job> jobs_;
  // Rasters made on a frame's time, waiting for a worker to keep them on disk.
  struct Write {
    const std::string* bytes;
    int side;
    SDL_Surface* copy;
  };
  std::deque<Write> writes_;
  bool stop_ = false;
  std::unique_ptr<RasterStore> store_;
};

}  // namespace kf
