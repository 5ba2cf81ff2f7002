#include "engine/platform/sdl/SoftBlit.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace kf {
namespace {

// 0..1 to 0..256, so that full strength multiplies by exactly 1.
uint32_t weight(float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 256.0f + 0.5f); }

// Calls row(pixels, count, s, t, dsdx, dtdx) for the run of each target row
// whose pixel centres fall inside both the quad and `clip` (empty: the whole
// target); s and t (0..1 across the quad's width and height) are given at the
// run's first pixel.
template <class Row>
void scan(SDL_Surface* target, int rowBegin, int rowEnd, const Quad& q, const SDL_Rect& clip,
          Row&& row) {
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
    if (k1 <= k0) continue;
    auto* pixels =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch) +
        x0 + k0;
    row(pixels, k1 - k0, s + k0 * dsdx, t + k0 * dtdx, dsdx, dtdx);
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
template <bool kColoured, bool kUpright>
void blitRun(uint32_t* d, int n, const uint32_t* base, int pitch, int64_t u, int64_t v, int64_t du,
             int64_t dv, uint32_t maxU, uint32_t maxV, uint32_t ta, uint32_t tr, uint32_t tg,
             uint32_t tb) {
  const uint32_t* row =
      base + uint32_t(std::min(std::max(v, int64_t(0)) >> 16, int64_t(maxV))) * pitch;
  for (int i = 0; i < n; ++i, u += du) {
    uint32_t tu = uint32_t(std::min(std::max(u, int64_t(0)) >> 16, int64_t(maxU)));
    uint32_t texel;
    if constexpr (kUpright) {
      texel = row[tu];
    } else {
      uint32_t tv = uint32_t(std::min(std::max(v, int64_t(0)) >> 16, int64_t(maxV)));
      texel = base[tv * pitch + tu];
      v += dv;
    }
    uint32_t a = texel >> 24;
    if (a == 0) continue;
    a = ((a + (a >> 7)) * ta) >> 8;
    if constexpr (kColoured)
      texel = ((((texel >> 16) & 0xFF) * tr >> 8) << 16) |
              ((((texel >> 8) & 0xFF) * tg >> 8) << 8) | ((texel & 0xFF) * tb >> 8);
    d[i] = a >= 256 ? (0xFF000000u | texel) : over(texel, a, d[i]);
  }
}

void blitQuad(SDL_Surface* target, int rowBegin, int rowEnd, const SDL_Surface* src,
              const SDL_Rect& r, const Quad& q, const Color& tint, const SDL_Rect& clip) {
  if (r.w <= 0 || r.h <= 0) return;
  uint32_t ta = weight(tint.a), tr = weight(tint.r), tg = weight(tint.g), tb = weight(tint.b);
  if (ta == 0) return;
  bool coloured = tr != 256 || tg != 256 || tb != 256;
  const int pitch = src->pitch / 4;
  const auto* base = static_cast<const uint32_t*>(src->pixels) + r.y * pitch + r.x;
  const uint32_t maxU = uint32_t(r.w - 1), maxV = uint32_t(r.h - 1);
  scan(target, rowBegin, rowEnd, q, clip,
       [&](uint32_t* d, int n, float s, float t, float dsdx, float dtdx) {
         // Texel coordinates with 16 bits of fraction, wide enough for the
         // steep steps across a quad a fraction of a pixel thin.
         int64_t u = int64_t(double(s) * r.w * 65536), v = int64_t(double(t) * r.h * 65536);
         int64_t du = int64_t(double(dsdx) * r.w * 65536), dv = int64_t(double(dtdx) * r.h * 65536);
         bool upright = dv == 0;
         if (coloured) {
           if (upright)
             blitRun<true, true>(d, n, base, pitch, u, v, du, dv, maxU, maxV, ta, tr, tg, tb);
           else
             blitRun<true, false>(d, n, base, pitch, u, v, du, dv, maxU, maxV, ta, tr, tg, tb);
         } else {
           if (upright)
             blitRun<false, true>(d, n, base, pitch, u, v, du, dv, maxU, maxV, ta, tr, tg, tb);
           else
             blitRun<false, false>(d, n, base, pitch, u, v, du, dv, maxU, maxV, ta, tr, tg, tb);
         }
       });
}

void fillQuad(SDL_Surface* target, int rowBegin, int rowEnd, const Quad& q, const Color& c,
              const SDL_Rect& clip) {
  uint32_t a = weight(c.a);
  if (a == 0) return;
  uint32_t rgb = (uint32_t(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f) << 16) |
                 (uint32_t(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f) << 8) |
                 uint32_t(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
  scan(target, rowBegin, rowEnd, q, clip, [&](uint32_t* d, int n, float, float, float, float) {
    if (a >= 256)
      std::fill(d, d + n, 0xFF000000u | rgb);
    else
      for (int i = 0; i < n; ++i) d[i] = over(rgb, a, d[i]);
  });
}

// A few threads that draw bands of rows. The caller's thread takes bands
// too, and returns once all are drawn.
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

void drawBlits(SDL_Surface* target, const std::vector<Blit>& blits) {
  static BandPool pool;
  // More bands than threads, so a band full of interface does not hold
  // the others up.
  int bands = pool.threads() == 1 ? 1 : pool.threads() * 4;
  int rows = (target->h + bands - 1) / bands;
  std::function<void(int)> band = [&](int b) {
    int y0 = b * rows, y1 = std::min(target->h, y0 + rows);
    for (auto& bl : blits) {
      if (bl.src)
        blitQuad(target, y0, y1, bl.src, bl.srcRect, bl.q, bl.tint, bl.clip);
      else
        fillQuad(target, y0, y1, bl.q, bl.tint, bl.clip);
    }
  };
  pool.run(bands, band);
}

}  // namespace kf
