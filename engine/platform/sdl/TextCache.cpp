/*
 * Finds the font files and turns strings into white rasters kept from frame to frame. FontFiles
 * from findFonts or bundledFonts goes into the TextCache constructor. A get that misses takes a
 * font from font(), breaks the text with layout(), checks the size against the budgets, then draws
 * line by line into one surface and hands it to upload(). Fonts and rasters share the frame
 * counter and pixel total that endFrame() advances and prunes, so it has to be called once per
 * frame.
 */
#include "engine/platform/sdl/TextCache.h"

#if !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
#include <fontconfig/fontconfig.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/services/SafeFile.h"

namespace kf {
namespace {

// Compared with > and looked at only on every 60th frame: a raster last used in frame 10 is 290
// frames old at frame 300 and stays, then 350 at frame 360 and goes.
constexpr long kKeepFrames = 300;

#if !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
// Samples three characters, a capital and a small Cyrillic letter and Latin A, rather than the
// whole alphabet. The character set belongs to the pattern, so it is not destroyed here.
bool coversCyrillic(FcPattern* p) {
  FcCharSet* cs = nullptr;
  return FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) == FcResultMatch &&
         FcCharSetHasChar(cs, 0x0416) && FcCharSetHasChar(cs, 0x044F) && FcCharSetHasChar(cs, 'A');
}

// The file fontconfig picks for `query`, when that font covers Cyrillic.
std::string match(const char* query) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(query));
  if (!pat) return {};
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  // fontconfig answers with its nearest font even when the family asked for is not installed,
  // which is why the result is tested for coverage before its file is taken.
  FcPattern* found = FcFontMatch(nullptr, pat, &res);
  std::string file;
  FcChar8* f = nullptr;
  // The string points into `found`, so it is copied before the pattern is destroyed.
  if (found && coversCyrillic(found) && FcPatternGetString(found, FC_FILE, 0, &f) == FcResultMatch)
    file = reinterpret_cast<const char*>(f);
  if (found) FcPatternDestroy(found);
  FcPatternDestroy(pat);
  return file;
}
#endif

// Bytes in the first `chars` UTF-8 characters of `s`.
size_t utf8Bytes(const std::string& s, int chars) {
  size_t i = 0;
  for (int n = 0; i < s.size() && n < chars; ++n) {
    // Steps over a lead byte, then over the continuation bytes (10xxxxxx) after it, so a cut never
    // splits a character: for "Жa" and one character the result is 2.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

}  // namespace

// A named file is checked and used for both weights, with no fallback: a bad one throws with its
// reason. Otherwise fontconfig is asked, then two usual paths are tried, and only a missing
// regular font is an error; a missing bold is synthesised.
FontFiles findFonts(const std::string& file) {
  FontFiles f;
  if (!file.empty()) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
      throw std::runtime_error("font " + file + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
      throw std::runtime_error("font " + file + ": " + safefile::kindOf(st.st_mode));
    if (::access(file.c_str(), R_OK) != 0)
      throw std::runtime_error("font " + file + ": " + std::strerror(errno));
    f.regular = f.bold = file;
    f.syntheticBold = true;
    return f;
  }
  // Asked once: the answer does not change while the game runs, and
  // fontconfig is let go of at once (nothing else here uses it).
  static const FontFiles found = [] {
    FontFiles d;
#if !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
    if (FcInit()) {
      d.regular = match("DejaVu Sans:style=Book");
      d.bold = match("DejaVu Sans:style=Bold");
      // Not DejaVu, but some font for Russian is better than none.
      if (d.regular.empty()) d.regular = match(":lang=ru");
      FcFini();
    }
#endif
    return d;
  }();
  f = found;
  if (f.regular.empty()) {
    for (const char* p :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf"})
      if (std::filesystem::is_regular_file(p)) f.regular = p;
  }
  if (f.regular.empty())
    throw std::runtime_error("no font covering Latin and Cyrillic (install fonts-dejavu-core)");
  if (f.bold.empty()) {
    f.bold = f.regular;
    f.syntheticBold = true;
  }
  return f;
}

// Reads both files into memory shared by every copy of the result. The regular font is required;
// without the bold one both weights share the same bytes.
FontFiles bundledFonts(const std::string& contentDir) {
  FontFiles f;
  f.regular = contentDir + "/" + kBundledFont;
  f.bold = contentDir + "/" + kBundledBoldFont;
  // Fonts are larger than pictures; none of DejaVu's is near this.
  constexpr size_t kMaxFontBytes = 32u << 20;
  auto bytes = std::make_shared<std::string>();
  std::string why;
  if (!readFolderFile(contentDir, kBundledFont, kMaxFontBytes, *bytes, why))
    throw std::runtime_error("no font covering Latin and Cyrillic: " + why);
  f.regularBytes = std::move(bytes);
  // A new string, since the first now belongs to regularBytes.
  bytes = std::make_shared<std::string>();
  if (readFolderFile(contentDir, kBundledBoldFont, kMaxFontBytes, *bytes, why)) {
    f.boldBytes = std::move(bytes);
  } else {
    log::debug("no bold font: " + why + "; the regular one is drawn bold");
    f.bold = f.regular;
    f.boldBytes = f.regularBytes;
    f.syntheticBold = true;
  }
  return f;
}

TextCache::TextCache(SDL_Renderer* r, FontFiles fonts) : renderer_(r), files_(std::move(fonts)) {}

TextCache::~TextCache() {
  for (auto& [k, e] : entries_) release(e.t);
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

// A font that fails to open is stored as null too, so the error is logged once per size and weight
// until endFrame clears the fonts.
TTF_Font* TextCache::font(int pt, bool bold) {
  auto key = std::make_pair(pt, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const std::string& file = bold ? files_.bold : files_.regular;
  // A font of the content's own is opened from its bytes, which the files keep while it lives.
  const std::shared_ptr<const std::string>& bytes = bold ? files_.boldBytes : files_.regularBytes;
  // SDL reads these bytes in place without copying, so files_ must outlive the font; the 1 makes
  // SDL_ttf close the stream along with it.
  TTF_Font* f = bytes ? TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1, pt)
                      : TTF_OpenFont(file.c_str(), pt);
  if (!f) {
    log::error("font " + file + ": " + TTF_GetError());
  } else {
    if (bold && files_.syntheticBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  }
  fonts_[key] = f;
  return f;
}

// Each paragraph is filled greedily, word by word. The result has at least one line, and a text
// ending in a line break gets an empty last one; get relies on this when it subtracts 1 from the
// count.
std::vector<std::string> TextCache::layout(const std::string& text, int pt, bool bold, int wrapPx) {
  std::vector<std::string> lines;
  TTF_Font* f = font(pt, bold);
  auto width = [&](const std::string& s) {
    int w = 0, h = 0;
    if (f && !s.empty()) TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
  };
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (wrapPx <= 0 || !f || width(para) <= wrapPx) {
      lines.push_back(para);
    } else {
      std::string cur;
      size_t p = 0;
      while (p <= para.size()) {
        size_t sp = para.find(' ', p);
        std::string word = para.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
        // In a wrapped paragraph, two spaces give an empty word between them, so "a  b" keeps both
        // spaces if it stays on one line.
        std::string cand = cur.empty() ? word : cur + " " + word;
        if (width(cand) <= wrapPx) {
          cur = cand;
        } else {
          if (!cur.empty()) lines.push_back(cur);
          cur = word;
          // A word wider than the box is cut where it reaches the edge.
          while (width(cur) > wrapPx) {
            int extent = 0, count = 0;
            TTF_MeasureUTF8(f, cur.c_str(), wrapPx, &extent, &count);
            // At least one character is taken even when none fits, otherwise a box narrower than a
            // glyph would loop forever.
            size_t cut = utf8Bytes(cur, std::max(count, 1));
            lines.push_back(cur.substr(0, cut));
            cur = cur.substr(cut);
          }
        }
        if (sp == std::string::npos) break;
        p = sp + 1;
      }
      lines.push_back(cur);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

// The pointer stays valid while its entry is kept: map nodes do not move, and making room spares
// whatever was used this frame. It should be asked for again each frame, which also refreshes its
// age.
const Raster* TextCache::get(const std::string& text, int pt, bool bold, TextAlign align,
                             int wrapPx) {
  if (text.empty() || pt < 1) return nullptr;
  auto key = std::make_tuple(text, pt, bold, int(align), wrapPx);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.t.ok() ? &it->second.t : nullptr;
  }
  Entry e;
  e.lastUsed = frame_;
  if (TTF_Font* f = font(pt, bold)) {
    std::vector<std::string> lines = layout(text, pt, bold, wrapPx);
    // Measured before anything is rendered: a raster past the budget is
    // never made (one warning), and the lines go into it one at a time.
    std::vector<int> widths(lines.size(), 0);
    // Starts at 1 so that a text of only line breaks still gets a surface with some width.
    int w = 1;
    for (size_t i = 0; i < lines.size(); ++i) {
      int lw = 0, lh = 0;
      if (!lines[i].empty() && TTF_SizeUTF8(f, lines[i].c_str(), &lw, &lh) == 0) widths[i] = lw;
      w = std::max(w, widths[i]);
    }
    const int skip = TTF_FontLineSkip(f);
    // The last line counts its full height rather than the skip: 3 lines with skip 20 and height
    // 18 take 2 * 20 + 18 = 58. The sum is 64-bit so that a huge text is measured, not overflowed,
    // before the budget check.
    const long long h = (long long)skip * (long long)(lines.size() - 1) + TTF_FontHeight(f);
    if (lines.size() > kMaxTextLines || (long long)w * h > kMaxTextPixels) {
      log::warn("a text is not drawn: " + std::to_string(lines.size()) + " lines, " +
                std::to_string(w) + " x " + std::to_string(h) + " pixels at size " +
                std::to_string(pt) + ", past the budget of " + std::to_string(kMaxTextLines) +
                " lines and " + std::to_string(kMaxTextPixels) + " pixels (\"" +
                text.substr(0, utf8Bytes(text, 40)) + "...\")");
      // The empty entry is kept, so asking again returns null at the lookup above without
      // measuring or warning anew.
      it = entries_.emplace(key, std::move(e)).first;
      return nullptr;
    }
    // Room among the rasters kept: the least recently drawn go first, never
    // one drawn this frame.
    const long long need = (long long)w * h;
    // Drops one raster per pass until the new one fits: with a limit of 100, 90 held and 30
    // needed, losing 15 leaves 105, so another goes. Empty entries are passed over, as they hold
    // no pixels.
    while (pixels_ + need > kMaxTextCachePixels) {
      auto oldest = entries_.end();
      for (auto i = entries_.begin(); i != entries_.end(); ++i)
        if (i->second.t.ok() && i->second.lastUsed < frame_ &&
            (oldest == entries_.end() || i->second.lastUsed < oldest->second.lastUsed))
          oldest = i;
      if (oldest == entries_.end()) break;
      pixels_ -= (long long)oldest->second.t.w * oldest->second.t.h;
      release(oldest->second.t);
      entries_.erase(oldest);
    }
    if (pixels_ + need > kMaxTextCachePixels) {
      log::warn("a text is not drawn: the texts drawn at once already take " +
                std::to_string(pixels_) + " of the " + std::to_string(kMaxTextCachePixels) +
                " pixels texts may hold (\"" + text.substr(0, utf8Bytes(text, 40)) + "...\")");
      it = entries_.emplace(key, std::move(e)).first;
      return nullptr;
    }
    SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, w, int(h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (all) {
      SDL_FillRect(all, nullptr, 0);
      for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[i].c_str(), {255, 255, 255, 255});
        if (!s) continue;
        int x = align == TextAlign::Left    ? 0
                : align == TextAlign::Right ? w - s->w
                                            : (w - s->w) / 2;
        SDL_Rect dst{x, int(i) * skip, s->w, s->h};
        // Copies colour and alpha as they are. Blending onto the clear block would darken smoothed
        // edges: white at half alpha would be stored as grey at half alpha.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(s, nullptr, all, &dst);
        SDL_FreeSurface(s);  // each line goes once it is in the block
      }
      e.t = upload(renderer_, all);
    }
  }
  // Counted from the raster's own size, the same figures subtracted when it is dropped, so pixels_
  // stays in step with entries_.
  if (e.t.ok()) pixels_ += (long long)e.t.w * e.t.h;
  it = entries_.emplace(key, e).first;
  return it->second.t.ok() ? &it->second.t : nullptr;
}

void TextCache::endFrame() {
  ++frame_;
  if (frame_ % 60) return;
  // A window being resized opens a font at every size it passes through.
  if (fonts_.size() > 24) {
    // Finished rasters do not need their font, so all can be closed and reopened on demand; a
    // TTF_Font pointer must not be held across this call.
    for (auto& [k, f] : fonts_)
      if (f) TTF_CloseFont(f);
    fonts_.clear();
  }
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.t.ok()) pixels_ -= (long long)it->second.t.w * it->second.t.h;
      release(it->second.t);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace kf
