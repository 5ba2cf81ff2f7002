// The size an SVG picture declares, read from its text before anything is
// rasterised: a picture that says it is 30,000 pixels wide would take
// gigabytes at its own size, so such a picture is refused (by the content
// check and by the renderers) instead of drawn. Plain text reading, so the
// engine's content check and a fuzzer can use it without a display.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace kf {

// The largest side a picture may declare, in pixels.
constexpr int kMaxPictureSide = 8192;

// The work a picture may cost the rasteriser (whose time grows faster than
// the path data): at most this many numbers (runs of digits, a decimal
// counts two) and elements, comments left out. The largest of the game's
// pictures holds under 6,300 and 500.
constexpr size_t kMaxPictureNumbers = 16000;
constexpr size_t kMaxPictureElements = 5000;
// The pictures one scene names (each counted once) hold at most this many
// numbers in all (all the game's pictures together hold under 53,000).
constexpr size_t kMaxScenePictureNumbers = 100000;
// The pictures the content check reads (each once, those within their own
// limits) hold at most this many numbers in all: the check rasterises each
// (one at its limit costs about 70 ms), and a folder of many pictures is
// checked within a second.
constexpr size_t kMaxContentPictureNumbers = 200000;
// The numbers counted against the limits above.
size_t pictureNumbers(const std::string& bytes);

// The root <svg>'s width and height in pixels (96 to the inch, as the
// rasteriser counts), else its viewBox's; false with `why` set when there
// is no <svg> element or it declares no size.
bool svgDeclaredSize(const std::string& bytes, Vec2& size, std::string& why);

// Why the picture may not be rasterised ("" when it may): no declared size,
// a side of no pixels, one above kMaxPictureSide, or more work than the
// limits above.
std::string pictureWorkProblem(const std::string& bytes);
std::string pictureSizeProblem(const std::string& bytes);

}  // namespace kf
