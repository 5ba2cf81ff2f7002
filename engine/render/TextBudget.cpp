/*
 * Bounds a text's raster from below using only character and line counts. textBudgetProblem turns
 * the wrap width into ems, textExtent measures each paragraph, and the result is scaled by the
 * point size and held against both limits.
 */
#include "engine/render/TextBudget.h"

#include <algorithm>
#include <cmath>

namespace kf {

TextExtent textExtent(const std::string& text, double wrapEm) {
  TextExtent e;
  size_t chars = 0;  // in the paragraph so far
  auto endParagraph = [&] {
    const double em = double(chars) * kTextMinAdvanceEm;
    if (wrapEm > 0 && em > wrapEm) {
      // However the words fall, each line holds at most wrapEm of them.
      e.lines += size_t(std::ceil(em / wrapEm - 1e-9));  // 80 x 0.45 / 2 is 18
      e.widthEm = std::max(e.widthEm, std::min(em, wrapEm));
    } else {
      e.lines += 1;
      e.widthEm = std::max(e.widthEm, em);
    }
    chars = 0;
  };
  for (unsigned char c : text) {
    if (c == '\n')
      endParagraph();
    else if ((c & 0xC0) != 0x80)  // the first byte of a character
      ++chars;
  }
  // The last paragraph has no "\n" to end it, so "a\n" makes two lines.
  endParagraph();
  e.heightEm = double(e.lines) * kTextMinLineSkipEm;
  return e;
}

std::string textBudgetProblem(const std::string& text, int fontSize, double wrapWidth) {
  if (text.empty() || fontSize <= 0) return {};
  const int pt = std::min(fontSize, kMaxTextPoints);
  // Divides by the uncapped size: 1280 pixels at size 1280 is 1 em, where the capped 640 would
  // give 2 and count too few lines.
  const double wrapEm = wrapWidth > 0 ? wrapWidth / double(fontSize) : 0;
  const TextExtent e = textExtent(text, wrapEm);
  const double w = e.widthEm * pt, h = e.heightEm * pt;
  if (e.lines <= kMaxTextLines && w * h <= double(kMaxTextPixels)) return {};
  return "the text makes at least " + std::to_string(e.lines) +
         (e.lines == 1 ? " line, " : " lines, ") + std::to_string(std::llround(w)) + " x " +
         std::to_string(std::llround(h)) + " pixels at size " + std::to_string(pt) +
         ": past the budget of " + std::to_string(kMaxTextLines) + " lines and " +
         std::to_string(kMaxTextPixels) + " pixels a text may raster";
}

}  // namespace kf
