/*
 * Stores 32-bit surfaces as flat files, a fixed header followed by the pixel rows. Reading and
 * writing derive the file's name from the same hash of the picture's bytes, so a lookup is a
 * single open and needs no index. A file that fails a check on reading counts as absent, and the
 * next write for that picture and side replaces it. The first write also trims the folder, before
 * its own file is added.
 */
#include "engine/platform/sdl/RasterStore.h"

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace kf {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'K', 'F', 'R', 'A', 'S', 'T', '2', '\0'};
constexpr int kMaxSide = 16384;

// Written to disk as it lies in memory, so a change to its fields or their order needs a new
// kMagic, or old files would be misread.
struct Header {
  char magic[8];
  uint32_t rasteriser;  // SDL_image's version, as SDL_VERSIONNUM packs it
  int32_t side, w, h, pitch;
  uint32_t format;
  uint64_t sourceHash, sourceBytes, pixelHash;
};

uint32_t rasteriserVersion() {
  const SDL_version* v = IMG_Linked_Version();
  return v ? uint32_t(SDL_VERSIONNUM(v->major, v->minor, v->patch)) : 0;
}

uint64_t pixelHash(const SDL_Surface* s) {
  return RasterStore::hash(s->pixels, size_t(s->pitch) * size_t(s->h));
}

}  // namespace

uint64_t RasterStore::hash(const void* data, size_t n, uint64_t h) {
  // FNV-1a steps over eight bytes at a time in four lanes side by side (a screen of pixels in
  // well under a millisecond), the lanes folded together, then the rest one byte at a time.
  const auto* p = static_cast<const unsigned char*>(data);
  constexpr uint64_t kPrime = 0x100000001b3ull;
  // Different seeds keep equal words in different lanes from giving equal lanes. For 70 bytes the
  // lanes take 64 and the last loop 6; under 32 bytes only the seeds are folded in.
  uint64_t lane[4] = {h, h ^ 1, h ^ 2, h ^ 3};
  size_t i = 0;
  for (; i + 32 <= n; i += 32)
    for (int k = 0; k < 4; ++k) {
      uint64_t w;
      std::memcpy(&w, p + i + 8 * k, 8);
      lane[k] = (lane[k] ^ w) * kPrime;
    }
  for (int k = 0; k < 4; ++k) h = (h ^ lane[k]) * kPrime;
  for (; i < n; ++i) h = (h ^ p[i]) * kPrime;
  return h;
}

std::string RasterStore::defaultFolder() {
  // A relative path is passed over, since it would move with the working directory.
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && x[0] == '/')
    return (fs::path(x) / "kettlefern" / "pictures").string();
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return (fs::path(home) / ".cache" / "kettlefern" / "pictures").string();
  return {};
}

// The rasteriser's version is not in the name: a file from another version is refused by find and
// overwritten by keep.
std::string RasterStore::fileOf(const std::string& bytes, int side) const {
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%zu-%d.raster",
                static_cast<unsigned long long>(hash(bytes.data(), bytes.size())), bytes.size(),
                side);
  return (fs::path(folder_) / name).string();
}

SDL_Surface* RasterStore::find(const std::string& bytes, int side) const {
  if (!on()) return nullptr;
  std::FILE* f = std::fopen(fileOf(bytes, side).c_str(), "rb");
  if (!f) return nullptr;
  SDL_Surface* s = nullptr;
  Header h{};
  // The order matters: w is bounded before w * 4 is computed, so a damaged header can neither
  // overflow it nor ask for a huge surface.
  bool ok = std::fread(&h, sizeof h, 1, f) == 1 && std::memcmp(h.magic, kMagic, 8) == 0 &&
            h.rasteriser == rasteriserVersion() && h.side == side && h.w > 0 && h.h > 0 &&
            h.w <= kMaxSide && h.h <= kMaxSide && h.pitch == h.w * 4 &&
            h.sourceBytes == bytes.size() && h.sourceHash == hash(bytes.data(), bytes.size());
  if (ok) s = SDL_CreateRGBSurfaceWithFormat(0, h.w, h.h, 32, h.format);
  // The rows are read in one block, which needs SDL's pitch to equal the stored one. The read past
  // the end refuses a file with extra bytes.
  ok = s && s->pitch == h.pitch && !SDL_MUSTLOCK(s) &&
       std::fread(s->pixels, size_t(h.pitch), size_t(h.h), f) == size_t(h.h) &&
       std::fgetc(f) == EOF && pixelHash(s) == h.pixelHash;
  std::fclose(f);
  if (!ok && s) {
    SDL_FreeSurface(s);
    s = nullptr;
  }
  return s;
}

void RasterStore::keep(const std::string& bytes, int side, SDL_Surface* s) {
  if (!on() || !s || !s->format || s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s) ||
      s->pitch != s->w * 4 || s->w <= 0 || s->h <= 0)
    return;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (!trimmed_.exchange(true)) trim();
  Header h{};
  std::memcpy(h.magic, kMagic, 8);
  h.rasteriser = rasteriserVersion();
  h.side = side;
  h.w = s->w;
  h.h = s->h;
  h.pitch = s->pitch;
  h.format = s->format->format;
  h.sourceBytes = bytes.size();
  h.sourceHash = hash(bytes.data(), bytes.size());
  h.pixelHash = pixelHash(s);
  // Written whole under a name of this writer's own, then renamed into place.
  static std::atomic<unsigned> serial{0};
  const std::string file = fileOf(bytes, side);
  // The process id and the counter keep writers in other processes and threads from sharing a part
  // file.
  const std::string part =
      file + "." + std::to_string(::getpid()) + "." + std::to_string(serial++) + ".part";
  std::FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return;
  bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 &&
            std::fwrite(s->pixels, size_t(s->pitch), size_t(s->h), f) == size_t(s->h);
  // Closing comes first in the expression so that it happens even after a failed write; it can
  // itself fail while flushing.
  ok = std::fclose(f) == 0 && ok;
  if (ok) fs::rename(part, file, ec);
  if (!ok || ec) fs::remove(part, ec);
}

// The oldest files go while the folder holds more than its limit, down to three quarters of it.
void RasterStore::trim() {
  struct Kept {
    fs::path path;
    fs::file_time_type when;
    uint64_t bytes;
  };
  std::vector<Kept> kept;
  uint64_t total = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    // An error on one file skips that file, while one in ec ends the walk.
    std::error_code e;
    if (!it->is_regular_file(e)) continue;
    uint64_t n = it->file_size(e);
    if (e) continue;
    kept.push_back({it->path(), it->last_write_time(e), n});
    total += n;
  }
  if (total <= maxBytes_) return;
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.when < b.when; });
  for (const Kept& k : kept) {
    // With the default 96 MiB limit, removal stops at 72 MiB or less, which leaves room before the
    // next trim.
    if (total <= maxBytes_ / 4 * 3) break;
    // A file that could not be removed stays in the total, so the loop goes on to newer ones.
    if (fs::remove(k.path, ec)) total -= k.bytes;
  }
}

}  // namespace kf
