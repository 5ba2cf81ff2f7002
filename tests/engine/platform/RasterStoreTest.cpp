// Rasters kept between runs: a picture comes back from the last run's raster, pixel for pixel;
// a file that is damaged, cut short, of another picture, size or rasteriser is never used; the
// folder keeps to its limit, the oldest going first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/sdl/RasterStore.h"
#include "engine/platform/sdl/SvgCache.h"

namespace kf {
namespace {

namespace fs = std::filesystem;

// The process id in the name keeps runs side by side apart, and whatever an earlier process with
// the same id left is removed. The folder itself is not created here, so the store has to make it
// when it first keeps something.
fs::path freshFolder(const char* name) {
  fs::path p = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  return p;
}

// Rows are copied one by one because a row's pitch may be wider than its pixels. A null raster
// gives an empty vector, so callers must check for that, or two failed rasters would compare as
// equal.
std::vector<Uint32> pixelsOf(const Raster* r) {
  std::vector<Uint32> v;
  if (!r || !r->surf) return v;
  for (int y = 0; y < r->surf->h; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(r->surf->pixels) +
                                                y * r->surf->pitch);
    v.insert(v.end(), row, row + r->surf->w);
  }
  return v;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

SDL_Surface* filled(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  return s;
}

const std::string kContent = std::string(KF_FIXTURE_DIR) + "/platform";

TEST(RasterStore, APictureComesBackFromTheLastRunsRasterAsItWas) {
  const fs::path dir = freshFolder("kf-raster-store");
  std::vector<Uint32> made;
  {
    // This cache ends with its block, before the files are counted and a second cache reads them.
    SvgCache first(nullptr, kContent);
    first.keepOnDisk(dir.string());
    first.prepare("art/halves.svg", 400);  // made on the cache's thread, and kept there
    // The wait gives up after 2000 rounds of at least 1 ms, so a raster that never arrives fails
    // the assertion below instead of hanging the run.
    for (int i = 0; i < 2000 && !first.madeAhead("art/halves.svg"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      first.endFrame();
    }
    ASSERT_TRUE(first.madeAhead("art/halves.svg"));
    made = pixelsOf(first.get("art/halves.svg", 400));
    ASSERT_FALSE(made.empty());
  }
  ASSERT_TRUE(fs::exists(dir));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 2)
      << "the raster and the small one that tells whether the picture is of one colour";
  {
    SvgCache again(nullptr, kContent);
    again.keepOnDisk(dir.string());
    EXPECT_EQ(pixelsOf(again.get("art/halves.svg", 400)), made) << "read back as it was made";
    SvgCache none(nullptr, kContent);
    EXPECT_EQ(pixelsOf(none.get("art/halves.svg", 400)), made) << "and as a run without it makes";
  }
  // What is kept is what is drawn: a raster planted for the picture's bytes and size shows.
  const std::string bytes = readAll(fs::path(kContent) / "art/halves.svg");
  // The cache keeps rasters under the quantised size, not the 400 asked for, so the planted one
  // must use the same number to be found. The first cache already left a raster under this key,
  // which keep has to replace.
  const int side = SvgCache::quantise(400);
  SDL_Surface* red = filled(side, side / 2, 255, 0, 0);
  ASSERT_NE(red, nullptr);
  RasterStore(dir.string()).keep(bytes, side, red);
  SDL_FreeSurface(red);
  SvgCache planted(nullptr, kContent);
  planted.keepOnDisk(dir.string());
  std::vector<Uint32> shown = pixelsOf(planted.get("art/halves.svg", 400));
  ASSERT_EQ(shown.size(), size_t(side) * size_t(side / 2));
  // The red was planted as ABGR8888, where it reads 0xFF0000FF. Here it must read as ARGB8888, so
  // the stored format may not leak through to the cache's pixels.
  EXPECT_EQ(shown.front(), 0xFFFF0000u);
  EXPECT_EQ(shown.back(), 0xFFFF0000u);
  fs::remove_all(dir);
}

TEST(RasterStore, ADamagedOrOtherRasterIsNeverUsed) {
  const fs::path dir = freshFolder("kf-raster-store-damage");
  // These bytes serve only as the key: nothing draws them, and the raster kept for them is a plain
  // fill.
  const std::string bytes = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4'/>";
  SDL_Surface* s = filled(32, 16, 10, 200, 30);
  ASSERT_NE(s, nullptr);
  RasterStore store(dir.string());
  store.keep(bytes, 32, s);
  std::vector<fs::path> files(fs::directory_iterator(dir), fs::directory_iterator{});
  ASSERT_EQ(files.size(), 1u);
  const fs::path file = files[0];
  const std::string good = readAll(file);

  SDL_Surface* back = store.find(bytes, 32);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 32);
  EXPECT_EQ(back->h, 16);
  EXPECT_EQ(back->format->format, s->format->format);
  EXPECT_EQ(std::memcmp(back->pixels, s->pixels, size_t(s->pitch) * 16), 0);
  SDL_FreeSurface(back);
  EXPECT_EQ(store.find(bytes, 33), nullptr) << "another size";
  EXPECT_EQ(store.find(bytes + " ", 32), nullptr) << "another picture";
  EXPECT_EQ(RasterStore("").find(bytes, 32), nullptr) << "no folder";

  struct Damage {
    const char* name;
    std::string bytes;
  };
  std::string flipped = good, version = good;
  // One flipped bit leaves the file's length as it was, so only a check of the contents can notice
  // it.
  flipped[good.size() - 5] ^= 0x10;  // a pixel
  version[8] ^= 0x01;                // the rasteriser's version
  const Damage damages[] = {
      {"a pixel changed", flipped},
      {"the rasteriser's version changed", version},
      {"cut short", good.substr(0, good.size() - 1)},
      {"a byte too many", good + "x"},
      {"only its header", good.substr(0, 64)},
      {"empty", ""},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before find opens it. Each round rewrites the file from scratch, so damages never add up.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << d.bytes;
    EXPECT_EQ(store.find(bytes, 32), nullptr);
  }
  SDL_FreeSurface(s);
  fs::remove_all(dir);
}

TEST(RasterStore, TheFolderKeepsToItsLimitTheOldestGoingFirst) {
  const fs::path dir = freshFolder("kf-raster-store-trim");
  SDL_Surface* s = filled(16, 16, 1, 2, 3);  // 1 KiB of pixels and a header each
  ASSERT_NE(s, nullptr);
  {
    RasterStore store(dir.string());
    // The side is only part of the key here; the same 16 x 16 surface is kept four times.
    for (int side = 1; side <= 4; ++side) store.keep("picture", side, s);
  }
  // Their ages, oldest first: side 1, 2, 3, 4.
  const auto now = fs::file_time_type::clock::now();
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    // Folder order is unspecified, so the side is read from the digit just before ".raster"; this
    // works only for sides below 10.
    int side = name[name.size() - std::strlen(".raster") - 1] - '0';
    // Files written moments apart could share a time, so ages are set by hand: side 1 becomes 9
    // hours old, side 4 only 6.
    fs::last_write_time(e.path(), now - std::chrono::hours(10 - side));
  }
  // Four rasters of 1024 pixel bytes each are over 3000 already, yet neither opening the store nor
  // finding in it may remove one.
  RasterStore small(dir.string(), 3000);
  EXPECT_NE(small.find("picture", 1), nullptr) << "nothing goes before a raster is kept";
  small.keep("picture", 5, s);
  for (int side = 1; side <= 5; ++side) {
    SCOPED_TRACE(side);
    SDL_Surface* f = small.find("picture", side);
    EXPECT_EQ(f != nullptr, side >= 3) << "the two oldest went, down to three quarters";
    if (f) SDL_FreeSurface(f);
  }
  SDL_FreeSurface(s);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kf
