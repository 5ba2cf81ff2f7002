/*
 * Judges a picture from its raw bytes alone, with no XML parser and no state kept between calls.
 * svgDeclaredSize cuts out the root tag, and the helpers above it pick attributes from that tag
 * and turn them into pixels. countWork scans the text once for both work tallies.
 * pictureSizeProblem asks for the size first, then the work, then the side limit, and returns the
 * first objection it meets.
 */
#include "engine/render/SvgSize.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kf {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The value of attribute `name` in the tag text, or false.
bool attribute(const std::string& tag, const std::string& name, std::string& out) {
  for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
    if (at == 0 || !isSpace(tag[at - 1])) continue;  // "stroke-width" is not "width"
    size_t i = at + name.size();
    while (i < tag.size() && isSpace(tag[i])) ++i;
    // A longer name that starts the same is passed over, and the search resumes one character on.
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    size_t close = tag.find(tag[i], i + 1);
    if (close == std::string::npos) return false;
    out = tag.substr(i + 1, close - i - 1);
    return true;
  }
  return false;
}

// A length in pixels; false for none, a percentage or a unit of the font.
bool length(const std::string& text, float& px) {
  const char* s = text.c_str();
  char* end = nullptr;
  double v = std::strtod(s, &end);
  // strtod also reads "inf" and "nan", which isfinite turns away. In "2em" it stops after the 2,
  // and "em" then matches no unit below.
  if (end == s || !std::isfinite(v)) return false;
  std::string unit(end);
  while (!unit.empty() && isSpace(unit.back())) unit.pop_back();
  double k = 0;
  if (unit.empty() || unit == "px")
    k = 1;
  else if (unit == "pt")
    k = 96.0 / 72;
  else if (unit == "pc")
    k = 96.0 / 6;
  else if (unit == "mm")
    k = 96.0 / 25.4;
  else if (unit == "cm")
    k = 96.0 / 2.54;
  else if (unit == "in")
    k = 96;
  else
    return false;
  // 1e30 fits a float, so a huge length such as 1e300 stays finite and still fails the side limit.
  px = float(std::fmin(v * k, 1e30));
  return true;
}

}  // namespace

bool svgDeclaredSize(const std::string& bytes, Vec2& size, std::string& why) {
  // The first <svg> element outside comments and declarations.
  size_t open = 0;
  while ((open = bytes.find('<', open)) != std::string::npos) {
    if (bytes.compare(open, 4, "<!--") == 0) {
      size_t end = bytes.find("-->", open + 4);
      open = end == std::string::npos ? std::string::npos : end + 3;
      if (open == std::string::npos) break;
      continue;
    }
    if (bytes.compare(open, 4, "<svg") == 0) {
      char next = open + 4 < bytes.size() ? bytes[open + 4] : '\0';
      if (isSpace(next) || next == '>' || next == '/') break;
    }
    open += 1;
  }
  if (open == std::string::npos) {
    why = "no <svg> element";
    return false;
  }
  size_t close = bytes.find('>', open);
  if (close == std::string::npos) {
    why = "the <svg> element is not closed";
    return false;
  }
  // The text after "<svg" keeps its leading space, which attribute needs before a name.
  std::string tag = bytes.substr(open + 4, close - open - 4);
  std::string w, h, box;
  float vw = 0, vh = 0;
  if (attribute(tag, "viewBox", box)) {
    float x = 0, y = 0;
    // Fewer than four values clear both sides, since "0 0 24" would otherwise leave vw at 24.
    if (std::sscanf(box.c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &x, &y, &vw, &vh) != 4) vw = vh = 0;
  }
  size = {vw, vh};
  // length writes only on success, so a side given as "100%" keeps the viewBox's. With viewBox "0
  // 0 24 24" and only width "48" the size is 48 x 24.
  if (attribute(tag, "width", w)) length(w, size.x);
  if (attribute(tag, "height", h)) length(h, size.y);
  // Written as negations so that a NaN read from the viewBox is refused too.
  if (!(size.x > 0) || !(size.y > 0)) {
    why = "declares no size (width and height, or a viewBox)";
    return false;
  }
  return true;
}

namespace {
void countWork(const std::string& bytes, size_t& numbers, size_t& elements) {
  numbers = elements = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '<') {
      if (bytes.compare(i, 4, "<!--") == 0) {
        size_t end = bytes.find("-->", i + 4);
        if (end == std::string::npos) break;
        // Stops on the comment's ">", and the loop's ++i steps past it.
        i = end + 2;
        continue;
      }
      // Only a letter after "<" counts, so closing tags and declarations add nothing.
      if (i + 1 < bytes.size() && std::isalpha(static_cast<unsigned char>(bytes[i + 1])))
        ++elements;
    } else if (c >= '0' && c <= '9' && (i == 0 || bytes[i - 1] < '0' || bytes[i - 1] > '9')) {
      // Counted at the first digit of a run, wherever it stands: x1="5" adds two.
      ++numbers;
    }
  }
}
}  // namespace

size_t pictureNumbers(const std::string& bytes) {
  size_t numbers = 0, elements = 0;
  countWork(bytes, numbers, elements);
  return numbers;
}

std::string pictureWorkProblem(const std::string& bytes) {
  size_t numbers = 0, elements = 0;
  countWork(bytes, numbers, elements);
  if (numbers > kMaxPictureNumbers)
    return "holds " + std::to_string(numbers) + " numbers, more than the " +
           std::to_string(kMaxPictureNumbers) + " a picture may take to draw";
  if (elements > kMaxPictureElements)
    return "holds " + std::to_string(elements) + " elements, more than the " +
           std::to_string(kMaxPictureElements) + " a picture may take to draw";
  return {};
}

std::string pictureSizeProblem(const std::string& bytes) {
  Vec2 size;
  std::string why;
  if (!svgDeclaredSize(bytes, size, why)) return why;
  if (std::string work = pictureWorkProblem(bytes); !work.empty()) return work;
  if (size.x > kMaxPictureSide || size.y > kMaxPictureSide) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "declares %.0f x %.0f pixels, more than %d a side", size.x,
                  size.y, kMaxPictureSide);
    return buf;
  }
  return {};
}

}  // namespace kf
