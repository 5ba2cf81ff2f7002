// How a translation joins the text table. The build compiles each po/LL.po (msgfmt) and writes
// one C++ file of its entries (tools/textgen), which registers the language while the game's
// statics are made. Nothing else registers, and nothing registers after start-up.
#pragma once

#include <span>

namespace kf {

struct TextEntry {
  int id;
  const char* str;
};

struct Translation {
  const char* code;  // the language's two-letter code
  int order;         // its place in po/LINGUAS, from 1: the language's index in the game
  std::span<const TextEntry> text, help, desktopHelp;
  const char* desktopF1;  // null: English's
};

// Adds the language; an entry it lacks keeps the English text.
struct TranslationRegistrar {
  explicit TranslationRegistrar(const Translation& t);
};

}  // namespace kf
