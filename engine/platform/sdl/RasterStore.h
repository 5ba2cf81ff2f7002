// Rasters of pictures kept on disk between runs, so that a window's first frame copies the
// pictures it made last time instead of rasterising them again (a screen-sized picture takes
// tens of milliseconds; reading it back takes one or two).
//
// A raster is found by what it was made from: the picture's bytes (a 64-bit hash of them), the
// side asked for and the rasteriser's version; its file holds those again, its size and format
// and a checksum of its pixels, and one that does not match in every part is not used (and is
// made again, as if nothing were kept). Files are written whole under another name and then
// renamed, so a reader never sees half of one; when the folder holds more than its limit
// (kMaxBytes), the oldest files go first. Nothing here is needed: a folder that cannot be read or
// written leaves every picture rasterised as before.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace kf {

class RasterStore {
 public:
  // Where a window keeps its rasters: $XDG_CACHE_HOME/kettlefern/pictures, else
  // ~/.cache/kettlefern/pictures; empty when neither is known.
  static std::string defaultFolder();
  static constexpr uint64_t kMaxBytes = uint64_t(96) << 20;

  explicit RasterStore(std::string folder, uint64_t maxBytes = kMaxBytes)
      : folder_(std::move(folder)), maxBytes_(maxBytes) {}
  bool on() const { return !folder_.empty(); }
  // The raster kept for `bytes` at `side`, as the rasteriser gave it; null when there is none
  // that matches.
  SDL_Surface* find(const std::string& bytes, int side) const;
  // Keeps `s`, the rasteriser's answer for `bytes` at `side` (best effort, errors ignored).
  void keep(const std::string& bytes, int side, SDL_Surface* s);

  static uint64_t hash(const void* data, size_t n, uint64_t h = 0xcbf29ce484222325ull);

 private:
  std::string fileOf(const std::string& bytes, int side) const;
  void trim();

  std::string folder_;
  uint64_t maxBytes_;
  std::atomic<bool> trimmed_{false};  // the folder is trimmed once a run, at the first keep
};

}  // namespace kf
