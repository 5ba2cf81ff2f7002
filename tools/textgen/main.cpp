// kf_textgen: the build's bridge between the game's text table and gettext's files.
//
//   kf_textgen pot FILE               the template of every translation, from the English texts
//   kf_textgen cpp OUT.cpp [--order-from N] CODE=FILE.mo [CODE=FILE.mo ...]
//                                     each compiled translation (msgfmt's output) as C++ that
//                                     registers it with the text table as language N, N + 1, ...
//                                     in the order given (N is 1 unless told)
//
// Every entry's context names its place in the table: "text N", "help N", "desktop N" (the
// desktop's line below help N) and "desktop F1". A translation whose context names no place,
// or a place English does not fill, is an error: the build stops and says which.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "localisation/TextData.h"

namespace {

using kf::kTextCount;
using kf::LanguageTexts;

// The result stays on one line: a newline in the text becomes the two characters \n. Bytes other
// than the four escaped here, UTF-8 among them, pass through as they are.
std::string poQuote(const std::string& s) {
  std::string o = "\"";
  for (char c : s) {
    if (c == '\\')
      o += "\\\\";
    else if (c == '"')
      o += "\\\"";
    else if (c == '\n')
      o += "\\n";
    else if (c == '\t')
      o += "\\t";
    else
      o += c;
  }
  return o + "\"";
}

// Octal escapes have a fixed length, so no digit after one is taken into it.
std::string cppQuote(const std::string& s) {
  std::string o = "\"";
  // The bytes are taken as unsigned: where char is signed, UTF-8 bytes from 0x80 up would be
  // negative, fall under the 0x20 test and be escaped wrongly.
  for (unsigned char c : s) {
    if (c == '\\' || c == '"') {
      o += '\\';
      o += char(c);
    } else if (c < 0x20 || c == 0x7f) {
      char b[8];
      // Three octal digits for every control byte: a newline (10) becomes \012, so a text "5"
      // after it is not read as part of the escape.
      std::snprintf(b, sizeof b, "\\%03o", c);
      o += b;
    } else {
      o += char(c);
    }
  }
  return o + "\"";
}

// Written only when it changes, so an unchanged text rebuilds nothing.
int writeFile(const char* path, const std::string& text) {
  std::ifstream old(path, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(old)), {});
  // The iterators read the buffer directly and leave the stream's state alone, so old is false
  // only when the file did not open. A missing file is thus written even when the text is empty.
  if (old && before == text) return 0;
  std::ofstream f(path, std::ios::binary);
  f << text;
  if (!f) {
    // The 1 returned here becomes the program's exit status, through writePot or writeCpp.
    std::fprintf(stderr, "kf_textgen: cannot write %s\n", path);
    return 1;
  }
  return 0;
}

// Kinds 0 to 2 also index kKinds and writeCpp's cols, so their order must agree. Kind 3 has a
// single line and its id is not used.
struct Place {
  int kind;  // 0 text, 1 help, 2 desktop line, 3 the F1 line
  int id;
};

const char* const kKinds[] = {"text", "help", "desktop"};

// Every kind but 0 and 1 gives the desktop lines, so callers must deal with kind 3 before they
// come here. An element is null where the language has no text.
const std::array<const char*, kTextCount>& column(const LanguageTexts& t, int kind) {
  return kind == 0 ? t.text : kind == 1 ? t.help : t.desktopHelp;
}

// Turns "help 7" into {1, 7}. Use p only when this returns true, since an id past the table is
// stored before it is refused.
bool parsePlace(const std::string& ctx, Place& p) {
  // Tested before the loop: "desktop F1" also begins with the "desktop " prefix, and there F1
  // would be refused as not a number.
  if (ctx == "desktop F1") {
    p = {3, 0};
    return true;
  }
  for (int k = 0; k < 3; ++k) {
    const std::string prefix = std::string(kKinds[k]) + " ";
    if (ctx.rfind(prefix, 0) != 0) continue;
    const std::string n = ctx.substr(prefix.size());
    // Digits only, and one or two of them, so std::stoi below can neither throw nor give a
    // negative id.
    if (n.empty() || n.size() > 2 || n.find_first_not_of("0123456789") != std::string::npos)
      return false;
    p = {k, std::stoi(n)};
    return p.id < kTextCount;
  }
  return false;
}

int writePot(const char* path) {
  const LanguageTexts& en = kf::englishTexts();
  std::ostringstream o;
  // The entry with the empty msgid is the catalogue's header; it comes back from readMo under an
  // empty key, which writeCpp skips.
  o << "# Kettlefern's texts in English: the template every translation (po/LL.po) starts from.\n"
       "# Written by the build's kf_textgen from localisation/TextData.cpp (make po); each\n"
       "# entry's context is its place in the game's text table. Keep a translation's line\n"
       "# breaks, and its blanks where the English has leading, trailing or doubled ones: other\n"
       "# pictures sit in those gaps.\n"
       "msgid \"\"\n"
       "msgstr \"\"\n"
       "\"Project-Id-Version: kettlefern\\n\"\n"
       "\"MIME-Version: 1.0\\n\"\n"
       "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
       "\"Content-Transfer-Encoding: 8bit\\n\"\n";
  // Places English leaves null get no entry, so the ids in the template may have gaps while each
  // keeps its own number.
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < kTextCount; ++i)
      if (const char* s = column(en, k)[static_cast<std::size_t>(i)])
        o << "\nmsgctxt \"" << kKinds[k] << " " << i << "\"\nmsgid " << poQuote(s)
          << "\nmsgstr \"\"\n";
  if (en.desktopF1)
    o << "\nmsgctxt \"desktop F1\"\nmsgid " << poQuote(en.desktopF1) << "\nmsgstr \"\"\n";
  return writeFile(path, o.str());
}

// A .mo file's strings (gettext's compiled catalogue): original -> translation.
bool readMo(const std::string& path, std::map<std::string, std::string>& out, std::string& why) {
  std::ifstream f(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(f)), {});
  if (!f && !f.eof()) return why = "cannot read it", false;
  // Builds the number byte by byte, so the result does not depend on the byte order of the machine
  // running the build. Returns false when the four bytes are not all inside the file.
  auto u32 = [&](std::size_t at, bool swap, uint32_t& v) {
    if (at + 4 > b.size()) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    v = swap ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
             : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    return true;
  };
  uint32_t magic = 0, n = 0, orig = 0, trans = 0;
  if (!u32(0, false, magic)) return why = "too short for a compiled catalogue", false;
  // The magic number is read as little-endian. If it comes out reversed, the catalogue was written
  // big-endian, and every later number is read with its bytes swapped.
  const bool swap = magic == 0xde120495u;
  if (magic != 0x950412deu && !swap) return why = "not a compiled catalogue (msgfmt's .mo)", false;
  // The header holds the number of strings at byte 8, then the offsets of the table of originals
  // and the table of translations.
  if (!u32(8, swap, n) || !u32(12, swap, orig) || !u32(16, swap, trans))
    return why = "its header is cut short", false;
  auto str = [&](uint32_t table, uint32_t i, std::string& s) {
    uint32_t len = 0, at = 0;
    // A table entry is eight bytes, the length and then the offset: for i = 3 they stand at table
    // + 24 and table + 28.
    if (!u32(table + 8 * i, swap, len) || !u32(table + 8 * i + 4, swap, at)) return false;
    // Added in 64 bits, because a 32-bit sum of a large offset and length could wrap round and
    // pass the test.
    if (uint64_t(at) + len > b.size()) return false;
    s.assign(b, at, len);
    return true;
  };
  for (uint32_t i = 0; i < n; ++i) {
    std::string o, t;
    if (!str(orig, i, o) || !str(trans, i, t)) return why = "a string lies outside the file", false;
    out[o] = t;
  }
  return true;
}

// Takes the arguments after the output path. Returns 2 for a malformed argument and 1 for a bad
// catalogue or a failed write. The source is gathered in memory and written last, so an error in
// any catalogue leaves the old output file as it was.
int writeCpp(const char* path, int argc, char** argv) {
  const LanguageTexts& en = kf::englishTexts();
  std::ostringstream o;
  o << "// Written by kf_textgen from the compiled translations of po/; not to be edited.\n"
       "#include \"localisation/Translation.h\"\n\n"
       "namespace {\n"
       "using kf::TextEntry;\n";
  int order = 0;
  if (argc >= 2 && std::string(argv[0]) == "--order-from") {
    // One less than the number given, because order is raised before each catalogue is written:
    // with --order-from 3 the first becomes language 3.
    order = std::atoi(argv[1]) - 1;
    argc -= 2;
    argv += 2;
  }
  for (int a = 0; a < argc; ++a) {
    const std::string arg = argv[a];
    const std::size_t eq = arg.find('=');
    const std::string code = arg.substr(0, eq);
    // The code becomes part of C++ names such as kText_ru, hence plain lower-case letters only.
    if (eq == std::string::npos || code.size() != 2 ||
        code.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) {
      std::fprintf(stderr, "kf_textgen: expected CODE=FILE.mo with a two-letter code, got %s\n",
                   arg.c_str());
      return 2;
    }
    const std::string mo = arg.substr(eq + 1);
    std::map<std::string, std::string> strings;
    std::string why;
    if (!readMo(mo, strings, why)) {
      std::fprintf(stderr, "kf_textgen: %s: %s\n", mo.c_str(), why.c_str());
      return 1;
    }
    std::vector<std::pair<int, std::string>> cols[3];
    std::string f1;
    for (const auto& [key, value] : strings) {
      if (key.empty()) continue;  // the catalogue's header
      // gettext joins context and original with byte 4, as in "help 7", the byte, then the English
      // text. A key without it gets an empty context, which parsePlace refuses.
      const std::size_t sep = key.find('\x04');
      const std::string ctx = sep == std::string::npos ? "" : key.substr(0, sep);
      const std::string msgid = sep == std::string::npos ? key : key.substr(sep + 1);
      Place p{};
      if (!parsePlace(ctx, p)) {
        std::fprintf(stderr,
                     "kf_textgen: %s: the entry \"%s\" names no place in the text table "
                     "(msgctxt \"text N\", \"help N\", \"desktop N\" or \"desktop F1\")\n",
                     mo.c_str(), ctx.c_str());
        return 1;
      }
      const char* english = p.kind == 3 ? en.desktopF1 : column(en, p.kind)[std::size_t(p.id)];
      // The original must equal the present English text at that place, so a translation of an
      // older wording stops the build instead of being shown.
      if (!english || msgid != english) {
        std::fprintf(stderr,
                     "kf_textgen: %s: msgctxt \"%s\" translates a text the game does not have "
                     "there (make po brings the translation up to date)\n",
                     mo.c_str(), ctx.c_str());
        return 1;
      }
      if (p.kind == 3)
        f1 = value;
      else
        cols[p.kind].push_back({p.id, value});
    }
    ++order;
    const char* names[] = {"Text", "Help", "Desktop"};
    std::string spans;
    for (int k = 0; k < 3; ++k) {
      // C++ allows no array of zero length, so a kind with no translations is passed as {} and
      // gets no array.
      if (cols[k].empty()) {
        spans += ", {}";
        continue;
      }
      const std::string name = "k" + std::string(names[k]) + "_" + code;
      o << "\nconstexpr TextEntry " << name << "[] = {\n";
      // The entries come in the map's order, which compares keys as strings: "text 10" stands
      // before "text 2". Each therefore carries its id.
      for (const auto& [id, s] : cols[k]) o << "    {" << id << ", " << cppQuote(s) << "},\n";
      o << "};\n";
      spans += ", " + name;
    }
    // With only texts translated, the line for ru as language 1 reads kRegister_ru({"ru", 1,
    // kText_ru, {}, {}, nullptr}).
    o << "\nconst kf::TranslationRegistrar kRegister_" << code << "({\"" << code << "\", " << order
      << spans << ", " << (f1.empty() ? std::string("nullptr") : cppQuote(f1)) << "});\n";
  }
  o << "\n}  // namespace\n";
  return writeFile(path, o.str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "pot" && argc == 3) return writePot(argv[2]);
  // Drops the program's name, the command and the output path. With no catalogues after them, the
  // file is still written, registering nothing.
  if (what == "cpp" && argc >= 3) return writeCpp(argv[2], argc - 3, argv + 3);
  std::fprintf(stderr,
               "usage: kf_textgen pot FILE\n"
               "       kf_textgen cpp OUT.cpp [--order-from N] CODE=FILE.mo [CODE=FILE.mo ...]\n");
  return 2;
}
