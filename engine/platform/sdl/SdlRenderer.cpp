#include "engine/platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/sdl/SoftBlit.h"

namespace kf {
namespace {

constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
constexpr int kMaxTiles = 4096;

Uint8 byte(float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

float len(float x, float y) { return std::sqrt(x * x + y * y); }

// Font sizes in whole pixels, coarser as they grow, so scaling text renders it
// again only now and then.
int fontPoints(float em) {
  if (!(em >= 2.5f)) return 0;  // too small to read, or not a number
  if (em <= 48) return int(std::lround(em));
  if (em <= 96) return 2 * int(std::lround(em / 2));
  return std::min(4 * int(std::lround(em / 4)), 640);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r, const FontFiles& fonts, const std::string& contentDir)
    : r_(r), svg_(r, contentDir), text_(r, fonts) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) {
    SDL_FillRect(s, nullptr, 0xFFFFFFFF);
    white_ = SDL_CreateTextureFromSurface(r_, s);
    SDL_FreeSurface(s);
    if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  }
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::SdlRenderer(SDL_Surface* target, const FontFiles& fonts, const std::string& contentDir)
    : target_(target), svg_(nullptr, contentDir), text_(nullptr, fonts) {}

SdlRenderer::~SdlRenderer() {
  if (white_) SDL_DestroyTexture(white_);
}

Rect SdlRenderer::viewportOf(const DrawList& list) {
  const Rect& v = list.viewport;
  if (v.w > 0 && v.h > 0) return v;
  return {0, 0, list.screen.x, list.screen.y};
}

SdlRenderer::Xf SdlRenderer::worldToPixels(const DrawItem& it, const DrawList& list) {
  // World units to engine pixels (origin bottom left) about the viewport's
  // middle, then y flipped.
  Rect vp = viewportOf(list);
  float ppu = list.orthoSize > 0 ? vp.h / (2 * list.orthoSize) : 1;
  float cx = vp.x + vp.w / 2, cy = list.screen.y - (vp.y + vp.h / 2);
  Xf x;
  x.a = ppu * it.a;
  x.b = -ppu * it.b;
  x.c = ppu * it.c;
  x.d = -ppu * it.d;
  x.tx = ppu * (it.tx - list.cameraPos.x) + cx;
  x.ty = cy - ppu * (it.ty - list.cameraPos.y);
  return x;
}

SdlRenderer::Xf SdlRenderer::uiToPixels(const DrawItem& it, Vec2 screen) {
  return {it.a, -it.b, it.c, -it.d, it.tx, screen.y - it.ty};
}

Vec2 SdlRenderer::outputSize() const {
  if (target_) return {float(target_->w), float(target_->h)};
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r_, &w, &h);
  return {float(w), float(h)};
}

void SdlRenderer::copy(const Raster* pic, const SDL_Rect* src, Rect local, const Xf& list,
                       const Color& c) {
  // The list's pixels to the output's (a window caught between resizes).
  Xf xf{list.a * scale_.x, list.b * scale_.y,  list.c * scale_.x,
        list.d * scale_.y, list.tx * scale_.x, list.ty * scale_.y};
  // Where the picture's top left corner lands, and its width and height
  // axes: texture rows run down from the local rectangle's top.
  Vec2 origin = xf.apply({local.x, local.y + local.h});
  Vec2 u{xf.a * local.w, xf.b * local.w}, v{-xf.c * local.h, -xf.d * local.h};
  float w = len(u.x, u.y), h = len(v.x, v.y);
  // A collapsed or broken transform (a zero scale, a NaN from game code)
  // draws nothing rather than garbage.
  if (!(w > 0.01f && h > 0.01f) || !std::isfinite(w + h + origin.x + origin.y)) return;
  Vec2 mid = origin + u * 0.5f + v * 0.5f;
  float reach = (w + h) / 2;
  if (mid.x + reach < 0 || mid.y + reach < 0 || mid.x - reach > out_.x || mid.y - reach > out_.y)
    return;

  if (target_) {
    Blit b;
    if (pic && pic->flat) {
      // One colour all over: a plain rectangle of it, tinted.
      auto part = [&](int shift) { return float((pic->colour >> shift) & 0xFF) / 255.0f; };
      b.q = {origin, u, v};
      b.tint = {c.r * part(16), c.g * part(8), c.b * part(0), c.a * part(24)};
      b.clip = clip_;
      blits_.push_back(b);
      return;
    }
    b.src = pic ? pic->surf : nullptr;
    b.opaque = pic && pic->opaque;
    b.solidInside = pic ? pic->solidInside : -1;
    b.srcRect = src ? *src : SDL_Rect{0, 0, pic ? pic->w : 0, pic ? pic->h : 0};
    b.q = {origin, u, v};
    b.tint = c;
    b.clip = clip_;
    if (!pic || b.src) blits_.push_back(b);
    return;
  }

  SDL_Texture* tex = pic ? pic->tex : white_;
  if (!tex) return;
  SDL_SetTextureColorMod(tex, byte(c.r), byte(c.g), byte(c.b));
  SDL_SetTextureAlphaMod(tex, byte(c.a));
  int flip = SDL_FLIP_NONE;
  // A mirrored quad (a negative scale, flipX) is a turned one, flipped.
  if (u.x * v.y - u.y * v.x < 0) {
    flip = SDL_FLIP_HORIZONTAL;
    u = u * -1;
  }
  float angle = std::atan2(u.y, u.x) * kRadToDeg;
  SDL_FRect dst{mid.x - w / 2, mid.y - h / 2, w, h};
  if (flip == SDL_FLIP_NONE && std::abs(angle) < 0.01f)
    SDL_RenderCopyF(r_, tex, src, &dst);
  else
    SDL_RenderCopyExF(r_, tex, src, &dst, angle, nullptr, SDL_RendererFlip(flip));
}

SdlRenderer::Sight SdlRenderer::sightOf(Rect local, const Xf& xf) const {
  // The local rectangle's bounds in output pixels, against the area drawn
  // (the viewport for the world) and that area grown by half its size.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vec2 p : {Vec2{local.x, local.y}, Vec2{local.x + local.w, local.y},
                 Vec2{local.x, local.y + local.h}, Vec2{local.x + local.w, local.y + local.h}}) {
    Vec2 q = xf.apply(p);
    q = {q.x * scale_.x, q.y * scale_.y};
    x0 = std::min(x0, q.x);
    y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x);
    y1 = std::max(y1, q.y);
  }
  if (!std::isfinite(x0 + y0 + x1 + y1)) return Sight::Away;
  Rect area = clip_.w > 0 && clip_.h > 0
                  ? Rect{float(clip_.x), float(clip_.y), float(clip_.w), float(clip_.h)}
                  : Rect{0, 0, out_.x, out_.y};
  auto meets = [&](float grow) {
    float gx = area.w * grow, gy = area.h * grow;
    return x1 >= area.x - gx && x0 <= area.x + area.w + gx && y1 >= area.y - gy &&
           y0 <= area.y + area.h + gy;
  };
  // Shown only when it covers some of the area: a picture that merely
  // touches an edge (one laid beside the view, waiting to slide in) shows
  // nothing yet and is made ready instead.
  if (x1 > area.x && x0 < area.x + area.w && y1 > area.y && y0 < area.y + area.h)
    return Sight::Shown;
  return meets(kNearBy) ? Sight::Near : Sight::Away;
}

bool SdlRenderer::coversScreen(const DrawItem& it, const Xf& base) {
  bool ui = it.kind == DrawItem::Kind::UiImage;
  if (!(ui || it.kind == DrawItem::Kind::Sprite) || it.sliced || it.preserveAspect ||
      it.color.a < 1 || (!ui && it.sprite.empty()))
    return false;
  if (!it.sprite.empty()) {
    Uint32 c = 0;
    if (!svg_.flatColour(it.sprite.path, c) || (c >> 24) != 0xFF) return false;
  }
  Xf xf{base.a * scale_.x, base.b * scale_.y,  base.c * scale_.x,
        base.d * scale_.y, base.tx * scale_.x, base.ty * scale_.y};
  if (xf.b != 0 || xf.c != 0) return false;
  Rect local{-it.pivot.x * it.size.x, -it.pivot.y * it.size.y, it.size.x, it.size.y};
  Vec2 p = xf.apply({local.x, local.y}), q = xf.apply({local.x + local.w, local.y + local.h});
  return std::min(p.x, q.x) <= 0 && std::min(p.y, q.y) <= 0 && std::max(p.x, q.x) >= out_.x &&
         std::max(p.y, q.y) >= out_.y;
}

void SdlRenderer::draw(const DrawList& list) {
  out_ = outputSize();
  svg_.limit(int(std::ceil(std::max(out_.x, out_.y))));
  Vec2 screen = list.screen;
  if (screen.x <= 0 || screen.y <= 0) screen = out_;
  scale_ = {out_.x / screen.x, out_.y / screen.y};
  DrawList l = list;
  l.screen = screen;
  // The viewport in output pixels, rows down from the top; black bars around it.
  Rect vp = viewportOf(l);
  int x0 = int(std::lround(vp.x * scale_.x)), x1 = int(std::lround((vp.x + vp.w) * scale_.x));
  int y0 = int(std::lround((screen.y - vp.y - vp.h) * scale_.y)),
      y1 = int(std::lround((screen.y - vp.y) * scale_.y));
  SDL_Rect world{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  bool bars = world.x > 0 || world.y > 0 || x1 < int(out_.x) || y1 < int(out_.y);
  Uint8 r = byte(list.clear.r), g = byte(list.clear.g), b = byte(list.clear.b);
  if (target_) {
    // Plain rectangles among the copies: drawn in tiles with the rest, and
    // skipped where a picture hides them.
    auto fill = [&](SDL_Rect at, Color c) {
      Blit f;
      f.q = {{float(at.x), float(at.y)}, {float(at.w), 0}, {0, float(at.h)}};
      f.tint = c;
      blits_.push_back(f);
    };
    if (bars) fill({0, 0, int(out_.x), int(out_.y)}, {0, 0, 0, 1});
    if (world.w > 0 && world.h > 0) fill(world, {r / 255.0f, g / 255.0f, b / 255.0f, 1});
  } else {
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    SDL_SetRenderDrawColor(r_, r, g, b, 255);
    SDL_RenderFillRect(r_, &world);
    SDL_RenderSetClipRect(r_, &world);
  }
  clip_ = world;
  // The last item that covers the whole screen hides all before it.
  size_t firstShown = 0;  // in the world's items, then the interface's
  for (size_t i = list.world.size() + list.ui.size(); i-- > 0 && firstShown == 0;) {
    bool inUi = i >= list.world.size();
    const DrawItem& it = inUi ? list.ui[i - list.world.size()] : list.world[i];
    if (it.kind == DrawItem::Kind::UiImage) {
      if (coversScreen(it, uiToPixels(it, screen))) firstShown = i;
    } else if (it.kind == DrawItem::Kind::Sprite && !bars) {
      // A world sprite is clipped to the viewport: it covers the screen only without bars.
      if (coversScreen(it, worldToPixels(it, l))) firstShown = i;
    }
  }
  // Twice: first every picture shown is asked for, so that those not made
  // yet are rasterised side by side on the cache's threads while this one
  // makes its share; then drawn, each waiting for its raster.
  const bool keeping = keep_ && target_;
  if (keeping) itemBlits_.clear();
  for (bool gather : {true, false}) {
    gathering_ = gather;
    size_t at = 0;
    for (auto& it : list.world) {
      if (keeping && !gather) itemBlits_.push_back(blits_.size());
      hidden_ = at++ < firstShown;
      // In-world canvases put interface items among the world's; those span the whole screen.
      if (it.kind == DrawItem::Kind::UiImage || it.kind == DrawItem::Kind::UiText) {
        clip_ = {0, 0, 0, 0};
        if (!target_ && !gather) SDL_RenderSetClipRect(r_, nullptr);
        drawItem(it, uiToPixels(it, screen));
        clip_ = world;
        if (!target_ && !gather) SDL_RenderSetClipRect(r_, &world);
      } else {
        drawItem(it, worldToPixels(it, l));
      }
    }
    clip_ = {0, 0, 0, 0};
    if (!target_ && !gather) SDL_RenderSetClipRect(r_, nullptr);
    for (auto& it : list.ui) {
      if (keeping && !gather) itemBlits_.push_back(blits_.size());
      hidden_ = at++ < firstShown;
      drawItem(it, uiToPixels(it, screen));
    }
    clip_ = world;
    // Stills: the last picture's rasters that this one does not show go
    // before its own are made.
    if (gather && !ahead_) svg_.trimNow();
  }
  gathering_ = false;
  hidden_ = false;
  if (keeping) {
    itemBlits_.push_back(blits_.size());
    flushFrame(l, firstShown);
  } else {
    flush();
  }
}

namespace {

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Whether two areas overlap or lie within `gap` pixels of each other.
bool near(const SDL_Rect& a, const SDL_Rect& b, int gap) {
  return a.x - gap < b.x + b.w && b.x - gap < a.x + a.w && a.y - gap < b.y + b.h &&
         b.y - gap < a.y + a.h;
}

// Adds `r` to the areas to redraw, merged with those it meets (one pass over fewer, larger
// areas costs less than many small ones drawn each with its own copies).
void addArea(std::vector<SDL_Rect>& areas, SDL_Rect r) {
  if (r.w <= 0 || r.h <= 0) return;
  for (size_t i = 0; i < areas.size();) {
    if (near(areas[i], r, 16)) {
      r = unite(r, areas[i]);
      areas.erase(areas.begin() + long(i));
      i = 0;
    } else {
      ++i;
    }
  }
  areas.push_back(r);
}

// The same frame around the items: what the clear, the bars and every item's place follow from.
bool sameFrame(const DrawList& a, const DrawList& b) {
  return a.clear == b.clear && a.cameraPos == b.cameraPos && a.orthoSize == b.orthoSize &&
         a.screen == b.screen && a.viewport.x == b.viewport.x && a.viewport.y == b.viewport.y &&
         a.viewport.w == b.viewport.w && a.viewport.h == b.viewport.h &&
         a.world.size() == b.world.size() && a.ui.size() == b.ui.size();
}

}  // namespace

void SdlRenderer::flushFrame(const DrawList& list, size_t firstShown) {
  const int w = target_->w, h = target_->h;
  const size_t n = list.world.size() + list.ui.size();
  std::vector<SDL_Rect> boxes(n, SDL_Rect{0, 0, 0, 0});
  for (size_t i = 0; i < n && i + 1 < itemBlits_.size(); ++i)
    for (size_t k = itemBlits_[i]; k < itemBlits_[i + 1]; ++k)
      boxes[i] = unite(boxes[i], touchOf(blits_[k], w, h));
  const SDL_Rect whole{0, 0, w, h};
  Shown& s = shown_;
  bool same = s.valid && s.pixels == target_->pixels && s.w == w && s.h == h &&
              s.pitch == target_->pitch && s.firstShown == firstShown && sameFrame(s.list, list);
  drawn_.clear();
  if (same) {
    for (size_t i = 0; i < n; ++i) {
      bool inUi = i >= list.world.size();
      const DrawItem& now = inUi ? list.ui[i - list.world.size()] : list.world[i];
      const DrawItem& was = inUi ? s.list.ui[i - list.world.size()] : s.list.world[i];
      if (now == was) continue;
      addArea(drawn_, s.boxes[i]);
      addArea(drawn_, boxes[i]);
    }
    long area = 0;
    for (const SDL_Rect& r : drawn_) area += long(r.w) * r.h;
    // Most of the screen changed: one pass over all of it costs less.
    if (area * 2 > long(w) * h) same = false;
  }
  if (same) {
    for (const SDL_Rect& r : drawn_) drawBlits(target_, blits_, r);
  } else {
    drawn_.assign(1, whole);
    drawBlits(target_, blits_);
  }
  blits_.clear();
  s.valid = true;
  s.pixels = target_->pixels;
  s.w = w;
  s.h = h;
  s.pitch = target_->pitch;
  s.list = list;
  s.firstShown = firstShown;
  s.boxes = std::move(boxes);
}

void SdlRenderer::drawOverlay(const DrawItem& item, Vec2 screen) {
  drawItem(item, uiToPixels(item, screen));
  flush();
  shown_.valid = false;  // the target now shows more than the last list
}

void SdlRenderer::flush() {
  if (target_ && !blits_.empty()) drawBlits(target_, blits_);
  blits_.clear();
}

void SdlRenderer::endFrame() {
  svg_.endFrame();
  text_.endFrame();
}

void SdlRenderer::drawItem(const DrawItem& it, Xf xf) {
  if (it.color.a <= 0.002f) return;
  switch (it.kind) {
    case DrawItem::Kind::Sprite:
      if (!it.sprite.empty()) drawPicture(it, xf);
      break;
    case DrawItem::Kind::UiImage:
      if (it.sliced && !it.sprite.empty())
        drawSliced(it, xf);
      else
        drawPicture(it, xf);
      break;
    case DrawItem::Kind::Text:
    case DrawItem::Kind::UiText:
      drawText(it, xf);
      break;
  }
}

void SdlRenderer::drawPicture(const DrawItem& it, const Xf& base) {
  Rect local{-it.pivot.x * it.size.x, -it.pivot.y * it.size.y, it.size.x, it.size.y};
  if (local.w <= 0 || local.h <= 0) return;
  Xf xf = base;
  // Flips mirror the whole picture about its middle, tiles included.
  Vec2 mid{local.x + local.w / 2, local.y + local.h / 2};
  if (it.flipX) {
    xf.tx += 2 * mid.x * xf.a;
    xf.ty += 2 * mid.x * xf.b;
    xf.a = -xf.a;
    xf.b = -xf.b;
  }
  if (it.flipY) {
    xf.tx += 2 * mid.y * xf.c;
    xf.ty += 2 * mid.y * xf.d;
    xf.c = -xf.c;
    xf.d = -xf.d;
  }
  float su = len(xf.a, xf.b), sv = len(xf.c, xf.d);
  Sight sight = sightOf(local, xf);
  if (sight == Sight::Away || ((hidden_ || gathering_) && it.sprite.empty())) return;
  if (hidden_) sight = Sight::Near;

  if (it.sprite.empty()) {
    copy(nullptr, nullptr, local, xf, it.color);
    return;
  }
  Vec2 nat = svg_.naturalSize(it.sprite.path);
  if (nat.x <= 0 || nat.y <= 0) return;

  if (it.kind == DrawItem::Kind::UiImage && it.preserveAspect) {
    float k = std::min(local.w / nat.x, local.h / nat.y);
    Vec2 fit{nat.x * k, nat.y * k};
    local = {mid.x - fit.x / 2, mid.y - fit.y / 2, fit.x, fit.y};
  }

  float tilesX = it.tiling.x > 0 ? it.tiling.x : 1, tilesY = it.tiling.y > 0 ? it.tiling.y : 1;
  if (std::ceil(tilesX) * std::ceil(tilesY) > kMaxTiles) tilesX = tilesY = 1;
  float tileW = local.w / tilesX, tileH = local.h / tilesY;
  // Big enough that neither side of a tile is drawn from fewer pixels than shown.
  float need = std::max(su * tileW / nat.x, sv * tileH / nat.y) * std::max(nat.x, nat.y);
  if (sight == Sight::Near || gathering_) {
    if (ahead_ || sight != Sight::Near) svg_.prepare(it.sprite.path, need);
    return;
  }
  const Raster* t = svg_.get(it.sprite.path, need);
  if (!t) return;
  if (tilesX == 1 && tilesY == 1) {
    copy(t, nullptr, local, xf, it.color);
    return;
  }
  // Tiles start at the bottom left, as texture coordinates do; the last row
  // and column show the part of the picture that fits.
  for (int j = 0; j < int(std::ceil(tilesY)); ++j) {
    float y0 = local.y + j * tileH;
    float fy = std::min(1.0f, (local.y + local.h - y0) / tileH);
    for (int i = 0; i < int(std::ceil(tilesX)); ++i) {
      float x0 = local.x + i * tileW;
      float fx = std::min(1.0f, (local.x + local.w - x0) / tileW);
      if (fx <= 0.001f || fy <= 0.001f) continue;
      int sh = std::max(1, int(std::lround(t->h * fy)));
      SDL_Rect src{0, t->h - sh, std::max(1, int(std::lround(t->w * fx))), sh};
      copy(t, &src, {x0, y0, tileW * fx, tileH * fy}, xf, it.color);
    }
  }
}

void SdlRenderer::drawSliced(const DrawItem& it, const Xf& xf) {
  Rect r{-it.pivot.x * it.size.x, -it.pivot.y * it.size.y, it.size.x, it.size.y};
  if (r.w <= 0 || r.h <= 0) return;
  Sight sight = sightOf(r, xf);
  if (sight == Sight::Away) return;
  if (hidden_) sight = Sight::Near;
  Vec2 nat = svg_.naturalSize(it.sprite.path);
  if (nat.x <= 0 || nat.y <= 0) return;
  float scale = std::max(len(xf.a, xf.b), len(xf.c, xf.d));
  if (sight == Sight::Near || gathering_) {
    if (ahead_ || sight != Sight::Near)
      svg_.prepare(it.sprite.path, std::max(nat.x, nat.y) * scale);
    return;
  }
  const Raster* t = svg_.get(it.sprite.path, std::max(nat.x, nat.y) * scale);
  if (!t) return;
  // Corners keep their own size unless the panel is too small for them.
  float bx = std::min(nat.x / 4, r.w / 2), by = std::min(nat.y / 4, r.h / 2);
  int tbx = t->w / 4, tby = t->h / 4;
  float xs[4] = {r.x, r.x + bx, r.x + r.w - bx, r.x + r.w};
  float ys[4] = {r.y, r.y + by, r.y + r.h - by, r.y + r.h};  // bottom to top
  int us[4] = {0, tbx, t->w - tbx, t->w};
  int vs[4] = {t->h, t->h - tby, tby, 0};  // texture rows run top to bottom
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      SDL_Rect src{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
      Rect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
      copy(t, &src, dst, xf, it.color);
    }
}

void SdlRenderer::drawText(const DrawItem& it, const Xf& xf) {
  if (it.text.empty() || hidden_ || gathering_) return;
  float su = len(xf.a, xf.b), sv = len(xf.c, xf.d);
  if (su <= 0 || sv <= 0) return;
  // World texts give their size as a line height in world units, interface
  // texts as a font size in reference units; either way pixels follow from
  // the transform.
  float em = (it.kind == DrawItem::Kind::Text ? it.lineHeight : it.fontPixels) * sv;
  int pt = fontPoints(em);
  if (pt <= 0) return;
  float k = em / pt;  // shown pixels per rendered pixel
  int wrapPx = it.wrap && it.size.x > 0 ? int(std::min(it.size.x * su / k, 65536.0f)) : 0;
  const Raster* t = text_.get(it.text, pt, it.bold, it.align, wrapPx);
  if (!t) return;
  float w = t->w * k / su, h = t->h * k / sv;  // local units
  // The anchor point of the item's rectangle (a point for world texts) holds
  // the same point of the text block.
  Vec2 a{-it.pivot.x * it.size.x + it.anchor.x * it.size.x,
         -it.pivot.y * it.size.y + it.anchor.y * it.size.y};
  copy(t, nullptr, {a.x - it.anchor.x * w, a.y - it.anchor.y * h, w, h}, xf, it.color);
}

}  // namespace kf
