#include "engine/platform/sdl/SoftBlit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/Threads.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kf {
namespace {

// 0..1 to 0..256, so that full strength multiplies by exactly 1.
uint32_t weight(float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 256.0f + 0.5f); }

// Calls row(pixels, count, s, t, dsdx, dtdx, skip) for the part within
// columns colBegin..colEnd of the run of each target row whose pixel centres
// fall inside both the quad and `clip` (empty: the whole target); s and t
// (0..1 across the quad's width and height) are given at the whole run's
// first pixel, `skip` pixels before the part's. A run is worked out the same
// whichever part of it is asked for, so tiles meet without a seam.
template <class Row>
void scan(SDL_Surface* target, int rowBegin, int rowEnd, int colBegin, int colEnd, const Quad& q,
          const SDL_Rect& clip, Row&& row) {
  float det = q.u.x * q.v.y - q.v.x * q.u.y;
  if (!(std::abs(det) >= 1e-6f) || !std::isfinite(det) || !std::isfinite(q.origin.x) ||
      !std::isfinite(q.origin.y))
    return;
  float xs[4] = {q.origin.x, q.origin.x + q.u.x, q.origin.x + q.v.x, q.origin.x + q.u.x + q.v.x};
  float ys[4] = {q.origin.y, q.origin.y + q.u.y, q.origin.y + q.v.y, q.origin.y + q.u.y + q.v.y};
  // Clamped while still floats: a huge quad must not overflow an int.
  auto lowest = [](const float* v, float hi) {
    return int(std::floor(std::clamp(*std::min_element(v, v + 4), -1.0f, hi)));
  };
  auto highest = [](const float* v, float hi) {
    return int(std::ceil(std::clamp(*std::max_element(v, v + 4), -1.0f, hi)));
  };
  int left = 0, right = target->w;
  if (clip.w > 0 && clip.h > 0) {
    left = std::max(left, clip.x);
    right = std::min(right, clip.x + clip.w);
    rowBegin = std::max(rowBegin, clip.y);
    rowEnd = std::min(rowEnd, clip.y + clip.h);
  }
  if (left >= right || rowBegin >= rowEnd) return;
  int x0 = std::max(left, lowest(xs, float(target->w))),
      x1 = std::min(right, highest(xs, float(target->w)));
  int y0 = std::max(rowBegin, lowest(ys, float(rowEnd))),
      y1 = std::min(rowEnd, highest(ys, float(rowEnd)));
  if (x0 >= x1 || y0 >= y1) return;
  float dsdx = q.v.y / det, dtdx = -q.u.y / det;
  for (int y = y0; y < y1; ++y) {
    float px = x0 + 0.5f - q.origin.x, py = y + 0.5f - q.origin.y;
    float s = (q.v.y * px - q.v.x * py) / det;
    float t = (-q.u.y * px + q.u.x * py) / det;
    float lo = 0, hi = float(x1 - x0);
    auto narrow = [&](float v, float d) {
      if (d == 0) {
        if (v < 0 || v >= 1) hi = -1;
        return;
      }
      float a = -v / d, b = (1 - v) / d;
      if (a > b) std::swap(a, b);
      lo = std::max(lo, a);
      hi = std::min(hi, b);
    };
    narrow(s, dsdx);
    narrow(t, dtdx);
    if (hi <= lo) continue;
    int k0 = std::max(0, int(std::ceil(lo))), k1 = std::min(x1 - x0, int(std::ceil(hi)));
    int a = std::max(k0, colBegin - x0), b = std::min(k1, colEnd - x0);
    if (b <= a) continue;
    auto* pixels =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch) +
        x0 + a;
    row(pixels, b - a, s + k0 * dsdx, t + k0 * dtdx, dsdx, dtdx, a - k0);
  }
}

// Straight-alpha `rgb` over an opaque target pixel, `a` 0..256.
inline uint32_t over(uint32_t rgb, uint32_t a, uint32_t dst) {
  uint32_t ia = 256 - a;
  uint32_t rb = (((rgb & 0xFF00FF) * a + (dst & 0xFF00FF) * ia) >> 8) & 0xFF00FF;
  uint32_t g = (((rgb & 0x00FF00) * a + (dst & 0x00FF00) * ia) >> 8) & 0x00FF00;
  return 0xFF000000u | rb | g;
}

}  // namespace

namespace {

// One run of target pixels. Kept apart from the scan so that the compiler
// builds a tight loop for each kind of copy: with or without a colour tint,
// along a texture row (an upright picture) or across the texture (turned).
// A texel's colour scaled by the tint's red, green and blue (0..256).
inline uint32_t tinted(uint32_t texel, uint32_t tr, uint32_t tg, uint32_t tb) {
  return ((((texel >> 16) & 0xFF) * tr >> 8) << 16) | ((((texel >> 8) & 0xFF) * tg >> 8) << 8) |
         ((texel & 0xFF) * tb >> 8);
}

// The texel columns of a run along a texture row, and how each four of them from its start lie.
struct Columns {
  std::vector<uint32_t> col;
  std::vector<uint8_t> four;  // per four pixels: kScattered, kForward or kBackward
};
constexpr uint8_t kScattered = 0, kForward = 1, kBackward = 2;

// The texel column of each pixel of a run along a texture row, read from
// the 16.16 steps the run would take one by one. The steps stay inside the
// texture but at its clamped ends, so those are clamped here once.
// Returns whether they are consecutive (a picture shown at its own size),
// which lets a run read its texels as they lie; else marks each four that are
// (a picture drawn a little smaller than its raster skips a column now and then),
// forward or flipped, so that those four are read as they lie.
inline bool columns(Columns& out, int n, int64_t u, int64_t du, uint32_t maxU) {
  if (out.col.size() < size_t(n)) out.col.resize(size_t(n));
  uint32_t* c = out.col.data();
  int64_t last = u + int64_t(n - 1) * du;
  if (u >= 0 && last >= 0 && (u >> 16) <= int64_t(maxU) && (last >> 16) <= int64_t(maxU)) {
    for (int i = 0; i < n; ++i, u += du) c[i] = uint32_t(u >> 16);
  } else {
    for (int i = 0; i < n; ++i, u += du)
      c[i] = uint32_t(std::min(std::max(u, int64_t(0)) >> 16, int64_t(maxU)));
  }
  bool consecutive = true;
  for (int i = 1; i < n; ++i) consecutive &= c[i] == c[0] + uint32_t(i);
  if (consecutive) return true;
  const size_t fours = size_t(n / 4);
  if (out.four.size() < fours) out.four.resize(fours);
  for (size_t g = 0; g < fours; ++g) {
    const uint32_t* f = c + 4 * g;
    uint8_t kind = kScattered;
    if (f[1] == f[0] + 1 && f[2] == f[0] + 2 && f[3] == f[0] + 3)
      kind = kForward;
    else if (f[0] >= 3 && f[1] == f[0] - 1 && f[2] == f[0] - 2 && f[3] == f[0] - 3)
      kind = kBackward;
    out.four[g] = kind;
  }
  return false;
}

// An upright run from the texture row `row` through the columns `col`.
// kOpaque: the picture has no transparent texel and the tint full alpha.
template <bool kColoured, bool kOpaque>
void uprightScalar(uint32_t* __restrict d, int n, const uint32_t* __restrict row,
                   const uint32_t* __restrict col, uint32_t ta, uint32_t tr, uint32_t tg,
                   uint32_t tb) {
  for (int i = 0; i < n; ++i) {
    uint32_t texel = row[col[i]];
    if constexpr (kOpaque) {
      if constexpr (kColoured) texel = tinted(texel, tr, tg, tb);
      d[i] = 0xFF000000u | texel;
    } else {
      uint32_t a = texel >> 24;
      if (a == 0) continue;
      a = ((a + (a >> 7)) * ta) >> 8;
      if constexpr (kColoured) texel = tinted(texel, tr, tg, tb);
      d[i] = a >= 256 ? (0xFF000000u | texel) : over(texel, a, d[i]);
    }
  }
}

#if defined(__SSE2__)
// Four texels of `row` through the columns `col` from `i`; read as they lie
// when the columns are consecutive, or those four are (`four`, per four).
inline __m128i fourTexels(const uint32_t* row, const uint32_t* col, int i, bool consecutive,
                          const uint8_t* four) {
  if (consecutive) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + col[0] + i));
  const uint8_t kind = four[i / 4];
  if (kind == kForward) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + col[i]));
  if (kind == kBackward)
    return _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + col[i] - 3)),
                             0x1B);
  return _mm_set_epi32(int(row[col[i + 3]]), int(row[col[i + 2]]), int(row[col[i + 1]]),
                       int(row[col[i]]));
}

// Four pixels at a time, in 16-bit lanes: the same sums as the scalar run
// (every product stays below 65536), so the same picture. A texel of alpha
// 0 blends to the target unchanged and one of full alpha replaces it, so no
// pixel needs a branch. A tint of white multiplies by 256 and shifts back,
// changing nothing, so it is left out; an opaque picture so drawn is its
// texels as they are.
//
// Four texels all of alpha 0 leave the target as it is, and four all of full alpha at full
// strength replace it: neither needs the blend.
template <bool kColoured, bool kOpaque>
void uprightSse(uint32_t* __restrict d, int n, const uint32_t* __restrict row,
                const uint32_t* __restrict col, bool consecutive, const uint8_t* four, uint32_t ta,
                uint32_t tr, uint32_t tg, uint32_t tb) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  // Lanes B G R A of each pixel; alpha passes the tint unchanged.
  const __m128i tint =
      _mm_set_epi16(256, short(tr), short(tg), short(tb), 256, short(tr), short(tg), short(tb));
  const __m128i strength = _mm_set1_epi16(short(ta));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i tex = fourTexels(row, col, i, consecutive, four);
    if constexpr (kOpaque && !kColoured) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(tex, opaque));
      continue;
    }
    bool blend = !kOpaque;
    if constexpr (!kOpaque) {
      const __m128i alphas = _mm_and_si128(tex, opaque);
      const int solid = _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, opaque));
      if (solid == 0xFFFF && ta == 256) {
        blend = false;
      } else if (solid == 0 && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) {
        continue;  // all four clear
      }
      if (!blend && !kColoured) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), tex);
        continue;
      }
    }
    __m128i lo = _mm_unpacklo_epi8(tex, zero), hi = _mm_unpackhi_epi8(tex, zero);
    if constexpr (kColoured) {
      lo = _mm_srli_epi16(_mm_mullo_epi16(lo, tint), 8);
      hi = _mm_srli_epi16(_mm_mullo_epi16(hi, tint), 8);
    }
    if (blend) {
      // a = ((A + (A >> 7)) * ta) >> 8, spread over the pixel's lanes.
      auto alpha = [&](__m128i px) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, 0xFF), 0xFF);
        a = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
        if (ta < 256) a = _mm_srli_epi16(_mm_mullo_epi16(a, strength), 8);
        return a;
      };
      __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      __m128i dlo = _mm_unpacklo_epi8(dst, zero), dhi = _mm_unpackhi_epi8(dst, zero);
      __m128i alo = alpha(lo), ahi = alpha(hi);
      lo = _mm_srli_epi16(
          _mm_add_epi16(_mm_mullo_epi16(lo, alo), _mm_mullo_epi16(dlo, _mm_sub_epi16(full, alo))),
          8);
      hi = _mm_srli_epi16(
          _mm_add_epi16(_mm_mullo_epi16(hi, ahi), _mm_mullo_epi16(dhi, _mm_sub_epi16(full, ahi))),
          8);
    }
    __m128i out = _mm_or_si128(_mm_packus_epi16(lo, hi), opaque);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
  }
  if (i < n) uprightScalar<kColoured, kOpaque>(d + i, n - i, row, col + i, ta, tr, tg, tb);
}
#endif

// An upright run, by the widest loop the machine has.
template <bool kOpaque>
void uprightRun(uint32_t* d, int n, const uint32_t* row, const uint32_t* col,
                [[maybe_unused]] bool consecutive, [[maybe_unused]] const uint8_t* four,
                uint32_t ta, uint32_t tr, uint32_t tg, uint32_t tb) {
  bool white = tr == 256 && tg == 256 && tb == 256;
#if defined(__SSE2__)
  if (white)
    uprightSse<false, kOpaque>(d, n, row, col, consecutive, four, ta, tr, tg, tb);
  else
    uprightSse<true, kOpaque>(d, n, row, col, consecutive, four, ta, tr, tg, tb);
#else
  if (white)
    uprightScalar<false, kOpaque>(d, n, row, col, ta, tr, tg, tb);
  else
    uprightScalar<true, kOpaque>(d, n, row, col, ta, tr, tg, tb);
#endif
}

// A run of one colour at full strength.
inline void fillRun(uint32_t* d, int n, uint32_t v) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(int(v));
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), four);
#endif
  for (; i < n; ++i) d[i] = v;
}

// A run across the texture (a turned picture).
template <bool kColoured>
void turnedRun(uint32_t* d, int n, const uint32_t* base, int pitch, int64_t u, int64_t v,
               int64_t du, int64_t dv, uint32_t maxU, uint32_t maxV, uint32_t ta, uint32_t tr,
               uint32_t tg, uint32_t tb) {
  for (int i = 0; i < n; ++i, u += du, v += dv) {
    uint32_t tu = uint32_t(std::min(std::max(u, int64_t(0)) >> 16, int64_t(maxU)));
    uint32_t tv = uint32_t(std::min(std::max(v, int64_t(0)) >> 16, int64_t(maxV)));
    uint32_t texel = base[tv * pitch + tu];
    uint32_t a = texel >> 24;
    if (a == 0) continue;
    a = ((a + (a >> 7)) * ta) >> 8;
    if constexpr (kColoured) texel = tinted(texel, tr, tg, tb);
    d[i] = a >= 256 ? (0xFF000000u | texel) : over(texel, a, d[i]);
  }
}

void blitQuad(SDL_Surface* target, int rowBegin, int rowEnd, int colBegin, int colEnd,
              const SDL_Surface* src, const SDL_Rect& r, const Quad& q, const Color& tint,
              const SDL_Rect& clip, bool opaqueSource, Columns& cols, bool plain = false) {
  if (r.w <= 0 || r.h <= 0) return;
  uint32_t ta = weight(tint.a), tr = weight(tint.r), tg = weight(tint.g), tb = weight(tint.b);
  if (ta == 0) return;
  bool coloured = tr != 256 || tg != 256 || tb != 256;
  bool opaque = opaqueSource && ta == 256;
  const int pitch = src->pitch / 4;
  const auto* base = static_cast<const uint32_t*>(src->pixels) + r.y * pitch + r.x;
  const uint32_t maxU = uint32_t(r.w - 1), maxV = uint32_t(r.h - 1);
  // An upright picture steps the same columns on every row: they are worked
  // out for the first row and read back for the others.
  int64_t colsU = 0, colsDu = 0;
  int colsN = -1;
  bool consecutive = false;
  scan(target, rowBegin, rowEnd, colBegin, colEnd, q, clip,
       [&](uint32_t* d, int n, float s, float t, float dsdx, float dtdx, int skip) {
         // Texel coordinates with 16 bits of fraction, wide enough for the
         // steep steps across a quad a fraction of a pixel thin.
         int64_t u = int64_t(double(s) * r.w * 65536), v = int64_t(double(t) * r.h * 65536);
         int64_t du = int64_t(double(dsdx) * r.w * 65536), dv = int64_t(double(dtdx) * r.h * 65536);
         u += skip * du;
         v += skip * dv;
         if (dv != 0) {
           if (coloured)
             turnedRun<true>(d, n, base, pitch, u, v, du, dv, maxU, maxV, ta, tr, tg, tb);
           else
             turnedRun<false>(d, n, base, pitch, u, v, du, dv, maxU, maxV, ta, tr, tg, tb);
           return;
         }
         if (n != colsN || u != colsU || du != colsDu) {
           consecutive = columns(cols, n, u, du, maxU);
           colsN = n;
           colsU = u;
           colsDu = du;
         }
         const uint32_t* row =
             base + uint32_t(std::min(std::max(v, int64_t(0)) >> 16, int64_t(maxV))) * pitch;
         const uint32_t* c = cols.col.data();
         const uint8_t* four = cols.four.data();
         if (plain)
           uprightScalar<true, false>(d, n, row, c, ta, tr, tg, tb);
         else if (opaque)
           uprightRun<true>(d, n, row, c, consecutive, four, ta, tr, tg, tb);
         else
           uprightRun<false>(d, n, row, c, consecutive, four, ta, tr, tg, tb);
       });
}

void fillQuad(SDL_Surface* target, int rowBegin, int rowEnd, int colBegin, int colEnd,
              const Quad& q, const Color& c, const SDL_Rect& clip, bool plain = false) {
  uint32_t a = weight(c.a);
  if (a == 0) return;
  uint32_t rgb = (uint32_t(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f) << 16) |
                 (uint32_t(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f) << 8) |
                 uint32_t(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
  scan(target, rowBegin, rowEnd, colBegin, colEnd, q, clip,
       [&](uint32_t* d, int n, float, float, float, float, int) {
         if (a >= 256 && !plain)
           fillRun(d, n, 0xFF000000u | rgb);
         else
           for (int i = 0; i < n; ++i) d[i] = over(rgb, a, d[i]);
       });
}

// A few threads that draw bands of rows. The caller's thread takes bands
// too, and returns once all are drawn. Where there are no threads (a browser
// page without shared memory) it is never made: the caller draws every band.
class BandPool {
 public:
  BandPool() {
    unsigned n = std::min(4u, std::max(1u, std::thread::hardware_concurrency()));
    for (unsigned i = 1; i < n; ++i) threads_.emplace_back([this] { work(); });
  }
  ~BandPool() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  int threads() const { return int(threads_.size()) + 1; }

  void run(int bands, const std::function<void(int)>& fn) {
    {
      std::lock_guard lock(m_);
      fn_ = &fn;
      bands_ = bands;
      next_ = 0;
      left_ = bands;
      ++generation_;
    }
    wake_.notify_all();
    drain();
    std::unique_lock lock(m_);
    done_.wait(lock, [&] { return left_ == 0; });
    fn_ = nullptr;
  }

 private:
  void drain() {
    while (true) {
      int band;
      const std::function<void(int)>* fn;
      {
        std::lock_guard lock(m_);
        if (!fn_ || next_ >= bands_) return;
        band = next_++;
        fn = fn_;
      }
      (*fn)(band);
      std::lock_guard lock(m_);
      if (--left_ == 0) done_.notify_all();
    }
  }
  void work() {
    long seen = 0;
    while (true) {
      {
        std::unique_lock lock(m_);
        wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
        if (stop_) return;
        seen = generation_;
      }
      drain();
    }
  }

  std::vector<std::thread> threads_;
  std::mutex m_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* fn_ = nullptr;
  int bands_ = 0, next_ = 0, left_ = 0;
  long generation_ = 0;
  bool stop_ = false;
};

}  // namespace

namespace {

constexpr int kTileW = 512, kTileH = 32;

// What a tile needs to know of a copy: the pixels it may touch, and those
// it hides for certain (empty unless it is upright, opaque and at full
// strength).
struct Reach {
  SDL_Rect touch{}, hides{};
};

SDL_Rect meet(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool holds(const SDL_Rect& outer, const SDL_Rect& inner) {
  return outer.w > 0 && outer.h > 0 && inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

Reach reachOf(const Blit& b, const SDL_Rect& whole) {
  Reach r;
  const Quad& q = b.q;
  float xs[4] = {q.origin.x, q.origin.x + q.u.x, q.origin.x + q.v.x, q.origin.x + q.u.x + q.v.x};
  float ys[4] = {q.origin.y, q.origin.y + q.u.y, q.origin.y + q.v.y, q.origin.y + q.u.y + q.v.y};
  float lx = *std::min_element(xs, xs + 4), hx = *std::max_element(xs, xs + 4);
  float ly = *std::min_element(ys, ys + 4), hy = *std::max_element(ys, ys + 4);
  if (!std::isfinite(lx + hx + ly + hy)) return r;
  auto px = [](float v, float hi) { return int(std::clamp(v, -1.0f, hi + 1)); };
  float W = float(whole.w), H = float(whole.h);
  SDL_Rect area = b.clip.w > 0 && b.clip.h > 0 ? meet(b.clip, whole) : whole;
  int x0 = px(std::floor(lx), W), y0 = px(std::floor(ly), H);
  int x1 = px(std::ceil(hx), W), y1 = px(std::ceil(hy), H);
  r.touch = meet({x0, y0, x1 - x0, y1 - y0}, area);
  uint32_t ta = weight(b.tint.a);
  bool upright = q.u.y == 0 && q.v.x == 0;
  if (!upright || ta != 256 || (b.src && b.solidInside < 0)) return r;
  // The part of the source with full alpha (a plain rectangle: all of it),
  // as a share of the source rectangle, then in pixels.
  float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
  if (b.src) {
    const SDL_Rect& sr = b.srcRect;
    int in = b.solidInside;
    if (sr.w <= 0 || sr.h <= 0) return r;
    s0 = std::clamp(float(in - sr.x) / sr.w, 0.0f, 1.0f);
    s1 = std::clamp(float(b.src->w - in - sr.x) / sr.w, 0.0f, 1.0f);
    t0 = std::clamp(float(in - sr.y) / sr.h, 0.0f, 1.0f);
    t1 = std::clamp(float(b.src->h - in - sr.y) / sr.h, 0.0f, 1.0f);
  }
  float ax = q.origin.x + q.u.x * s0, bx = q.origin.x + q.u.x * s1;
  float ay = q.origin.y + q.v.y * t0, by = q.origin.y + q.v.y * t1;
  // Whole pixels inside that part, a pixel in from each side for the
  // rounding of texel steps: their centres sample only solid texels.
  int hx0 = px(std::ceil(std::min(ax, bx)) + 1, W), hy0 = px(std::ceil(std::min(ay, by)) + 1, H);
  int hx1 = px(std::floor(std::max(ax, bx)) - 1, W), hy1 = px(std::floor(std::max(ay, by)) - 1, H);
  if (hx1 > hx0 && hy1 > hy0) r.hides = meet({hx0, hy0, hx1 - hx0, hy1 - hy0}, area);
  return r;
}

// Calls part(y0, y1, x0, x1) for the pieces of tile `t` that no copy after
// `below` hides. The lowest copy a tile draws (most often the clear) is
// drawn only there: pictures laid edge to edge over it, a wall of tiles,
// would hide it all but for the seams between them, and no one of them
// hides the whole tile. Cut in strips of rows between the hiders' top and
// bottom edges; in each, the gaps between the hiders that span it.
template <class Part>
void drawUncovered(const SDL_Rect& t, const std::vector<Reach>& reach, size_t below, Part&& part) {
  thread_local std::vector<SDL_Rect> over;
  thread_local std::vector<int> edges;
  thread_local std::vector<std::pair<int, int>> spans;
  over.clear();
  for (size_t k = below + 1; k < reach.size(); ++k) {
    SDL_Rect h = meet(reach[k].hides, t);
    if (h.w > 0 && h.h > 0) over.push_back(h);
  }
  if (over.empty()) return part(t.y, t.y + t.h, t.x, t.x + t.w);
  edges.assign({t.y, t.y + t.h});
  for (const SDL_Rect& h : over) {
    edges.push_back(h.y);
    edges.push_back(h.y + h.h);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    int y0 = edges[e], y1 = edges[e + 1];
    spans.clear();
    for (const SDL_Rect& h : over)
      if (h.y <= y0 && h.y + h.h >= y1) spans.push_back({h.x, h.x + h.w});
    std::sort(spans.begin(), spans.end());
    int x = t.x;
    for (auto [a, b] : spans) {
      if (a > x) part(y0, y1, x, a);
      x = std::max(x, b);
    }
    if (x < t.x + t.w) part(y0, y1, x, t.x + t.w);
  }
}

std::atomic<int> gDrawThreads{0};

BandPool& bandPool() {
  static BandPool pool;
  return pool;
}

}  // namespace

void setDrawThreads(int n) { gDrawThreads = n; }

SDL_Rect touchOf(const Blit& b, int w, int h) { return reachOf(b, {0, 0, w, h}).touch; }

void drawBlits(SDL_Surface* target, const std::vector<Blit>& blits) {
  drawBlits(target, blits, {0, 0, target->w, target->h});
}

int drawThreadsHere() { return threadsHere() ? bandPool().threads() : 1; }

void drawBlits(SDL_Surface* target, const std::vector<Blit>& blits, const SDL_Rect& area) {
  if (blits.empty() || target->w <= 0 || target->h <= 0) return;
  const SDL_Rect whole{0, 0, target->w, target->h};
  // Tiles cut the area, not the target: a pixel's value never depends on the tile it is in.
  const SDL_Rect part = meet(area, whole);
  if (part.w <= 0 || part.h <= 0) return;
  std::vector<Reach> reach(blits.size());
  for (size_t i = 0; i < blits.size(); ++i) reach[i] = reachOf(blits[i], whole);
  int across = (part.w + kTileW - 1) / kTileW, down = (part.h + kTileH - 1) / kTileH;
  std::function<void(int)> tile = [&](int k) {
    thread_local Columns cols;
    SDL_Rect t{part.x + (k % across) * kTileW, part.y + (k / across) * kTileH, kTileW, kTileH};
    t = meet(t, part);
    // Everything under the last copy that hides the whole tile stays unseen.
    size_t first = 0;
    for (size_t i = blits.size(); i-- > 0;)
      if (holds(reach[i].hides, t)) {
        first = i;
        break;
      }
    auto draw = [&](size_t i, int y0, int y1, int x0, int x1) {
      const Blit& bl = blits[i];
      if (bl.src)
        blitQuad(target, y0, y1, x0, x1, bl.src, bl.srcRect, bl.q, bl.tint, bl.clip, bl.opaque,
                 cols);
      else
        fillQuad(target, y0, y1, x0, x1, bl.q, bl.tint, bl.clip);
    };
    bool bottom = true;
    for (size_t i = first; i < blits.size(); ++i) {
      SDL_Rect c = meet(reach[i].touch, t);
      if (c.w <= 0 || c.h <= 0) continue;
      if (bottom) {
        bottom = false;
        drawUncovered(t, reach, i,
                      [&](int y0, int y1, int x0, int x1) { draw(i, y0, y1, x0, x1); });
        continue;
      }
      draw(i, t.y, t.y + t.h, t.x, t.x + t.w);
    }
  };
  if (gDrawThreads == 1 || !threadsHere())
    for (int k = 0; k < across * down; ++k) tile(k);
  else
    bandPool().run(across * down, tile);
}

void drawBlitsPlain(SDL_Surface* target, const std::vector<Blit>& blits) {
  Columns cols;
  for (const Blit& b : blits) {
    if (b.src)
      blitQuad(target, 0, target->h, 0, target->w, b.src, b.srcRect, b.q, b.tint, b.clip, false,
               cols, true);
    else
      fillQuad(target, 0, target->h, 0, target->w, b.q, b.tint, b.clip, true);
  }
}

}  // namespace kf
