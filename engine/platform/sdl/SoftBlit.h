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

// Both surfaces are ARGB8888 with straight alpha; the target stays opaque.
void blitQuad(SDL_Surface* target, const SDL_Surface* src, const SDL_Rect& srcRect, const Quad& q,
              const Color& tint);
void fillQuad(SDL_Surface* target, const Quad& q, const Color& c);

}  // namespace kf
