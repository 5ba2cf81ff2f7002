// Pixel pushing for pictures drawn without a GPU (headless screenshots, play
// scripts, the benchmark). SDL's own software renderer allocates and
// re-samples on every scaled, tinted or turned copy, which is far too slow
// for scripted runs; this draws any affine quad in one pass with nearest
// sampling. Pictures are rasterised at about the size they are shown, so
// nearest sampling loses nothing visible.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"

namespace kf {

// A parallelogram in target pixels: `origin` is where the top left corner of
// the source rectangle lands, `u` spans its width and `v` its height.
struct Quad {
  Vec2 origin, u, v;
};

// One copy: `src` (null: a plain rectangle of `tint`) onto `q`, drawing
// only inside `clip` (empty: anywhere on the target). Surfaces are ARGB8888
// with straight alpha; the target stays opaque. `opaque`: every pixel of
// `src` has full alpha; `solidInside`: every pixel more than that many from
// the edge of `src` has (-1: not known), so a copy at full strength hides
// what is under that part.
struct Blit {
  const SDL_Surface* src = nullptr;
  SDL_Rect srcRect{};
  Quad q;
  Color tint;
  SDL_Rect clip{};
  bool opaque = false;
  int solidInside = -1;
};

// Draws `blits` in order. The target is cut into tiles drawn on several
// threads at once; every pixel is still written by one thread in the list's
// order, so the picture is the same as drawn by one. A tile starts at the
// last copy that hides all of it, and visits only the copies that reach it.
void drawBlits(SDL_Surface* target, const std::vector<Blit>& blits);
// The same, drawing only the pixels inside `area`: each of them exactly as the whole picture
// draws it, and every pixel outside left as it was.
void drawBlits(SDL_Surface* target, const std::vector<Blit>& blits, const SDL_Rect& area);
// How many threads drawBlits draws on: 0 (at start) as many as it has, up to four; 1 only the
// calling one (the benchmark's one-core figures).
void setDrawThreads(int n);
// How many threads drawBlits has here: up to four, one where threads share no memory (a browser
// page without it).
int drawThreadsHere();
// The target pixels a copy may touch, on a target of `w` x `h`.
SDL_Rect touchOf(const Blit& b, int w, int h);

// The same copies drawn the plain way: one after another over the whole
// target on this thread, pixel by pixel, every copy blended as if it might
// be transparent. Slow; the picture drawBlits must match byte for byte.
void drawBlitsPlain(SDL_Surface* target, const std::vector<Blit>& blits);

}  // namespace kf
