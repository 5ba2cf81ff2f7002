// What one text may cost to raster. A text is rendered as one block of
// pixels, so its lines and its size multiply: a long text at a large size
// would want gigabytes. The renderer refuses such a raster when it would be
// made (platform/sdl/TextCache.h); a scene is refused earlier, when it is
// built, for a TextMesh or UiText that cannot fit whatever the font.
//
// The check needs no font: it takes the narrowest a line of the game's font
// may be (kTextMinAdvanceEm an em a character, kTextMinLineSkipEm an em a
// line) and the text at its own font size in pixels (a UiText as shown at
// its canvas's reference size, a TextMesh at its fontSize), at most
// kMaxTextPoints. A wrapped UiText's lines are counted from its rectangle's
// width in ems, which does not change with the screen. So the smallest raster
// the text could make is known; past kMaxTextLines lines or kMaxTextPixels
// pixels the text cannot be drawn and is an error.
#pragma once

#include <string>

namespace kf {

constexpr size_t kMaxTextLines = 2000;
constexpr long long kMaxTextPixels = 16LL << 20;
// All the rasters kept at once (the renderer's bound).
constexpr long long kMaxTextCachePixels = 64LL << 20;
// The largest size a text is rastered at; a larger one is scaled up.
constexpr int kMaxTextPoints = 640;
constexpr double kTextMinAdvanceEm = 0.45;
constexpr double kTextMinLineSkipEm = 1.1;

struct TextExtent {
  size_t lines = 0;     // at least this many
  double widthEm = 0;   // the widest line is at least this wide
  double heightEm = 0;  // and the block this high
};

// The smallest block `text` can be laid out in: lines break at "\n" and,
// when `wrapEm` is above 0, where a line would pass that many ems.
TextExtent textExtent(const std::string& text, double wrapEm);

// Empty, or why `text` at `fontSize` pixels (a UiText wrapped in a box
// `wrapWidth` pixels wide at that size; 0 unwrapped) cannot be rastered.
std::string textBudgetProblem(const std::string& text, int fontSize, double wrapWidth);

}  // namespace kf
