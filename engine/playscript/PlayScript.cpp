// The parser. A line is cut into words (a quoted text is one word), then read
// by a small recursive grammar (ScriptParser.h); the command table
// (Commands.cpp) reads each command's own words. Every error names the line
// and the word it stumbled on, so a typo in a long script is found without a
// debugger.
#include "engine/playscript/PlayScript.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/playscript/Commands.h"
#include "engine/playscript/ScriptAst.h"
#include "engine/playscript/ScriptParser.h"

namespace kf {

namespace {
std::string where(const std::string& file, int line) {
  return line > 0 ? file + ":" + std::to_string(line) : file;
}
}  // namespace

// The base class is built first, so where() reads file_ before the next initialiser moves it into
// the member.
ScriptError::ScriptError(std::string file_, int line_, std::string word_,
                         const std::string& message)
    : std::runtime_error(where(file_, line_) + ": " + message),
      file(std::move(file_)),
      line(line_),
      word(std::move(word_)) {}

namespace ps {

// The inverse of the quoted branch of LineReader::split: newline, quote and backslash get an
// escape here, and the same three are understood there. A tab is copied as it is.
std::string quoteText(const std::string& s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '\n')
      q += "\\n";
    else if (c == '"' || c == '\\')
      q += std::string("\\") + c;
    else
      q += c;
  }
  return q + "\"";
}

bool hasOperation(const ClassInfo* info, const std::string& op) {
  for (const ClassInfo* c = info; c; c = c->base())
    for (auto& o : c->ops)
      if (o.name == op) return true;
  return false;
}

namespace {

// Counting the carriage return as a blank lets scripts with CRLF line ends parse, since
// std::getline leaves it on the line.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing past U+10FFFF.
bool validUtf8(const std::string& s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned c = p[i];
    // The high bits of the lead byte give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3
    // and 11110xxx is 4. A continuation byte in this place gives 0 and is refused.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > n) return false;
    // Keeps the payload bits of the lead byte; the loop then adds six from each further byte. For
    // C3 A9 in hex, C3 & 1F is 3 and A9 & 3F is 29, so the code point is E9.
    unsigned cp = len == 1 ? c : c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
    // which is below 0x80, so this overlong form fails.
    const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// strtod on its own would skip leading blanks and take words such as inf and nan; the test of the
// first character stops those, and the isfinite test below stops -inf.
bool parseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char c = s[0];
  if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.'))
    return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The whole text must be used up, so 1.5s is no number; Parser::duration cuts the 's' off before
  // it asks. An overflow such as 1e999 fails through errno.
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace

// 'out' counts only when this returns true: on a bad shape it is left alone, on overflow strtol
// has put the limit of a long in it. A bare sign and a mix such as +-1 are refused.
bool parseWhole(const std::string& s, long& out) {
  if (s.empty()) return false;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return false;
  for (size_t k = i; k < s.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
  errno = 0;
  out = std::strtol(s.c_str(), nullptr, 10);
  return errno == 0;
}

// ---- the words of a line ----

void LineReader::fail(const std::string& word, const std::string& message) const {
  throw ScriptError(file_, line_, word, message);
}

// 'what' is used for the message alone, so callers that have already peeked at the word pass an
// empty one. The reference points into words_ and holds while no words are added.
const Word& LineReader::next(const std::string& what) {
  if (atEnd()) fail(lastWord(), what + " after '" + lastWord() + "'");
  return words_[pos_++];
}

void LineReader::finish() const {
  if (atEnd()) return;
  const Word& w = words_[pos_];
  // split() keeps #note as a word, as it may be a selector. Where the grammar expects nothing
  // more, such a word is taken for a trailing comment: 'wait 5 #note' passes.
  if (!w.quoted && w.text[0] == '#') return;
  fail(w.text, "unexpected '" + w.text + "'");
}

// Returns the line as typed, from the next word to the end of the last one, with inner blanks,
// quotes and escapes untouched. A comment that split() dropped is not part of it. The reader is
// left at the end.
std::string LineReader::rest() {
  if (atEnd()) return {};
  size_t from = words_[pos_].start, to = words_.back().end;
  pos_ = words_.size();
  return text_.substr(from, to - from);
}

void LineReader::split() {
  size_t i = 0, n = text_.size();
  while (i < n) {
    while (i < n && isBlank(text_[i])) ++i;
    if (i >= n) break;
    // '#' opens a comment when it is the first thing on the line or has a blank or nothing after
    // it; otherwise it starts a word. 'tap #Play # go' gives the words tap and #Play.
    if (text_[i] == '#' && (words_.empty() || i + 1 >= n || isBlank(text_[i + 1]))) break;
    Word w;
    w.start = i;
    // A quote opens a text at the start of a word only, so a"b is a plain word. The closing quote
    // ends the word even with no blank after it: "a"b makes two words.
    if (text_[i] == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        char c = text_[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          char e = i < n ? text_[i++] : '\0';
          if (e == 'n')
            w.text += '\n';
          else if (e == '"' || e == '\\')
            w.text += e;
          else
            fail(std::string("\\") + e,
                 std::string("unknown escape '\\") + e + "' (a text may hold \\n, \\\" and \\\\)");
        } else {
          w.text += c;
        }
      }
      if (!closed) fail(text_.substr(w.start), "unterminated text " + text_.substr(w.start));
    } else {
      while (i < n && !isBlank(text_[i])) w.text += text_[i++];
    }
    w.end = i;
    words_.push_back(std::move(w));
  }
}

// ---- the grammar ----

long Parser::duration(const std::string& what) {
  const Word& w = r_.next("missing " + what);
  long frames = 0;
  double seconds = 0;
  bool isFrames = !w.quoted && parseWhole(w.text, frames) && frames >= 0;
  bool isSeconds = !isFrames && !w.quoted && w.text.size() > 1 && w.text.back() == 's' &&
                   parseNumber(w.text.substr(0, w.text.size() - 1), seconds) && seconds >= 0;
  // The limit is tested on the double, before lround turns it into a long, so a huge number of
  // seconds cannot overflow.
  bool tooLong = isFrames ? frames > kMaxRunFrames
                          : isSeconds && seconds * kFramesPerSecond > double(kMaxRunFrames);
  if (tooLong || (!isFrames && !isSeconds && !w.quoted &&
                  w.text.find_first_not_of("0123456789") == std::string::npos))
    r_.fail(w.text, "duration '" + w.text + "' is too long (at most " +
                        std::to_string(kMaxRunFrames) + " frames, " +
                        std::to_string(kMaxRunFrames / kFramesPerSecond) + "s)");
  if (isFrames) return frames;
  if (isSeconds) return std::lround(seconds * kFramesPerSecond);
  r_.fail(w.text, "bad duration '" + w.text + "' (frames such as 30, or seconds such as 1.5s)");
}

double Parser::number(const std::string& what, double lo, double hi) {
  const Word& w = r_.next("missing " + what);
  double v = 0;
  if (w.quoted || !parseNumber(w.text, v))
    r_.fail(w.text, "expected " + what + ", found '" + w.text + "'");
  if (v < lo || v > hi)
    r_.fail(w.text, what + " '" + w.text + "' is out of range (" + formatBound(lo) + " to " +
                        formatBound(hi) + ")");
  return v;
}

long Parser::whole(const std::string& what, long lo, long hi) {
  const Word& w = r_.next("missing " + what);
  long v = 0;
  // Separates a number too big for a long from a word that is no whole number:
  // 99999999999999999999 passes as digits and is reported as out of range, while abc and 1.5 are
  // reported as not what was expected.
  bool digits =
      !w.quoted && !w.text.empty() && w.text.find_first_not_of("+-0123456789") == std::string::npos;
  if (w.quoted || (!parseWhole(w.text, v) && !digits))
    r_.fail(w.text, "expected " + what + ", found '" + w.text + "'");
  if (!parseWhole(w.text, v) || v < lo || v > hi)
    r_.fail(w.text, what + " '" + w.text + "' is out of range (" + std::to_string(lo) + " to " +
                        std::to_string(hi) + ")");
  return v;
}

std::string Parser::formatBound(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

const ClassInfo* Parser::knownClass(const std::string& cls, const std::string& word) {
  const ClassInfo* info = Registry::get().find(cls);
  if (!info) r_.fail(word, "unknown class '" + cls + "' in '" + word + "'");
  return info;
}

// The first character picks the form. Classes, fields and operations are looked up at once, so a
// typo in them fails while parsing; a '#' name is stored without a lookup.
Selector Parser::objectSelector(const std::string& w) {
  Selector s;
  s.text = w;
  std::string body = w.size() > 1 ? w.substr(1) : std::string();
  if (w[0] == '#') {
    if (body.empty()) r_.fail(w, "missing object name in '" + w + "'");
    s.kind = Selector::Kind::Name;
    s.member = body;
    return s;
  }
  if (w[0] == '@') {
    size_t dot = body.find('.');
    s.cls = body.substr(0, dot);
    if (s.cls.empty()) r_.fail(w, "missing class name in '" + w + "'");
    const ClassInfo* info = knownClass(s.cls, w);
    if (dot == std::string::npos) {
      s.kind = Selector::Kind::Type;
      return s;
    }
    s.kind = Selector::Kind::TypeField;
    s.member = body.substr(dot + 1);
    const FieldInfo* f = info->field(s.member);
    if (!f) r_.fail(w, "class " + s.cls + " has no field '" + s.member + "'");
    if ((f->type != FieldType::ObjectRef && f->type != FieldType::ComponentRef) || !f->get)
      r_.fail(w, "field " + s.cls + "." + s.member + " holds no object");
    return s;
  }
  if (w[0] == '=') {
    size_t dot = body.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == body.size())
      r_.fail(w, "expected =Type.operation, found '" + w + "'");
    s.kind = Selector::Kind::Bound;
    s.cls = body.substr(0, dot);
    s.member = body.substr(dot + 1);
    const ClassInfo* info = knownClass(s.cls, w);
    if (!hasOperation(info, s.member))
      r_.fail(w, "class " + s.cls + " has no operation '" + s.member + "'");
    return s;
  }
  r_.fail(w,
          "expected a selector (#Name, @Type, @Type.field, =Type.op, screen X Y, world X Y), "
          "found '" +
              w + "'");
}

Selector Parser::selector() {
  const Word& w = r_.next("missing selector");
  if (!w.quoted && (w.text == "screen" || w.text == "world")) {
    Selector s;
    s.kind = w.text == "screen" ? Selector::Kind::Screen : Selector::Kind::World;
    // next() has already moved on, so pos() - 1 is the index of 'screen' or 'world' itself and the
    // two numbers follow it. The text is put together from those words, so the numbers are written
    // back as typed.
    size_t from = r_.pos() - 1;
    // A few screens off the edge at most; in the world, as far as a scene may place things.
    double far = s.kind == Selector::Kind::Screen ? 10 : 1e5;
    s.screenX = number("a number", -far, far);
    s.screenY = number("a number", -far, far);
    s.point = {float(s.screenX), float(s.screenY)};
    s.text = w.text + " " + r_.words()[from + 1].text + " " + r_.words()[from + 2].text;
    return s;
  }
  if (w.quoted || w.text.empty()) r_.fail(w.text, "expected a selector, found '" + w.text + "'");
  return objectSelector(w.text);
}

Operand Parser::operand() {
  const Word& w = r_.next("missing value");
  return operandOf(w.text, w.quoted);
}

// The order of the tests matters: literals come first, then the fixed words, the selector forms,
// 'pref.' and a class known to the registry; what is left becomes Extra. logParts also calls this
// with the text between braces, which may be empty or hold blanks.
Operand Parser::operandOf(const std::string& t, bool quoted) {
  Operand o;
  o.text = t;
  double d = 0;
  if (quoted) {
    o.literal = t;
    o.text = quoteText(t);
    return o;
  }
  if (t == "true" || t == "false") {
    o.literal = t == "true";
    return o;
  }
  if (parseNumber(t, d)) {
    o.literal = d;
    return o;
  }
  if (t.empty()) r_.fail(t, "missing value");
  if (t == "scene")
    o.kind = Operand::Kind::Scene;
  else if (t == "asked")
    o.kind = Operand::Kind::Asked;
  else if (t == "timescale")
    o.kind = Operand::Kind::TimeScale;
  else if (t == "frame")
    o.kind = Operand::Kind::Frame;
  else if (t == "time")
    o.kind = Operand::Kind::Time;
  else if (t == "url")
    o.kind = Operand::Kind::Url;
  else if (t == "soundpaused")
    o.kind = Operand::Kind::SoundPaused;
  else if (t == "cursor.x" || t == "cursor.y") {
    o.kind = Operand::Kind::Cursor;
    o.member = t.substr(7);
  }
  if (o.kind != Operand::Kind::Literal) return o;

  if (t[0] == '#' || t[0] == '@' || t[0] == '=') {
    // The last dot splits off the property, because the selector may hold dots of its own:
    // @Door.target.x is the selector @Door.target and the property x.
    size_t dot = t.rfind('.');
    std::string prop = dot == std::string::npos ? std::string() : t.substr(dot + 1);
    if (prop != "x" && prop != "y" && prop != "active" && prop != "vx" && prop != "vy" &&
        prop != "focused")
      r_.fail(t, "expected .x, .y, .active, .vx, .vy or .focused at the end of '" + t + "'");
    o.kind = Operand::Kind::Property;
    o.member = prop;
    o.sel = objectSelector(t.substr(0, dot));
    return o;
  }
  if (t.rfind("pref.", 0) == 0) {
    if (t.size() == 5) r_.fail(t, "missing key in '" + t + "'");
    o.kind = Operand::Kind::Pref;
    o.member = prefKey(t.substr(5));
    return o;
  }
  size_t dot = t.find('.');
  if (dot != std::string::npos && dot > 0) {
    std::string cls = t.substr(0, dot);
    // A first part that is no class is not an error here: it falls through to Extra, as text.3
    // must. Once the class is known, its field has to exist and be readable.
    if (const ClassInfo* info = Registry::get().find(cls)) {
      o.kind = Operand::Kind::ClassField;
      o.cls = cls;
      o.member = t.substr(dot + 1);
      const FieldInfo* f = info->field(o.member);
      if (!f) r_.fail(t, "class " + cls + " has no field '" + o.member + "'");
      if (!f->get) r_.fail(t, "field " + t + " cannot be read by a script");
      return o;
    }
  }
  // text.N, help.N and whatever else the game answers through extraValue.
  o.kind = Operand::Kind::Extra;
  o.member = t;
  return o;
}

// Builds an 'or' of 'and' groups, so 'and' binds tighter and there are no brackets: 'a == 1 and b
// == 2 or c == 3' becomes two groups, the first with two comparisons, the second with one.
Condition Parser::condition() {
  Condition c;
  size_t from = r_.pos();
  c.anyOf.emplace_back();
  while (true) {
    Comparison cmp;
    cmp.lhs = operand();
    const Word& op = r_.next("missing comparison (==, !=, <, <=, >, >=, ~=)");
    static const char* kOps[] = {"==", "!=", "<", "<=", ">", ">=", "~="};
    bool known = false;
    for (auto* k : kOps) known = known || (!op.quoted && op.text == k);
    if (!known)
      r_.fail(op.text, "expected a comparison (==, !=, <, <=, >, >=, ~=) after '" + cmp.lhs.text +
                           "', found '" + op.text + "'");
    cmp.op = op.text;
    cmp.rhs = operand();
    c.anyOf.back().push_back(std::move(cmp));
    if (r_.peekIs("and")) {
      r_.next("");
    } else if (r_.peekIs("or")) {
      r_.next("");
      c.anyOf.emplace_back();
    } else {
      break;
    }
  }
  // The text is put together again from the words, one blank apart and with quotes restored, so a
  // condition is written the same way however it was spaced.
  for (size_t i = from; i < r_.pos(); ++i) {
    const Word& w = r_.words()[i];
    if (!c.text.empty()) c.text += ' ';
    c.text += w.quoted ? quoteText(w.text) : w.text;
  }
  return c;
}

long Parser::timeout() {
  if (!r_.peekIs("timeout")) return 10 * kFramesPerSecond;
  r_.next("");
  return duration("timeout");
}

std::vector<LogPart> Parser::logParts(const std::string& text) {
  std::vector<LogPart> parts;
  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find('{', i);
    // A brace opens a value only if a closing one follows; otherwise the rest of the text is kept
    // as it stands. 'at {frame}!' gives the text 'at ', the value frame and the text '!'.
    size_t close = open == std::string::npos ? open : text.find('}', open);
    if (close == std::string::npos) {
      parts.push_back({text.substr(i), std::nullopt});
      break;
    }
    if (open > i) parts.push_back({text.substr(i, open - i), std::nullopt});
    std::string inner = text.substr(open + 1, close - open - 1);
    parts.push_back({"", operandOf(inner, false)});
    i = close + 1;
  }
  return parts;
}

std::string Parser::name(const std::string& what) {
  const Word& w = r_.next("missing " + what);
  return w.text;
}

std::string Parser::prefKey(const std::string& key) {
  if (!validUtf8(key)) r_.fail(key, "the key " + quoteText(key) + " is not valid UTF-8");
  return key;
}

// Called once for each 'start' line, with the same 'st' each time. The values already in it are
// what once() goes by to refuse a second one of the same sort.
void Parser::start(ScriptStart& st) {
  const Word& w = r_.next("missing seed, scene, size, lang, date, light or pref");
  const std::string& what = w.text;
  auto once = [&](bool given) {
    if (given) r_.fail(what, "'start " + what + "' is given twice");
  };
  if (what == "seed" && !w.quoted) {
    once(st.seed.has_value());
    st.seed = uint32_t(whole("a seed", 0, UINT32_MAX));
  } else if (what == "scene" && !w.quoted) {
    once(!st.scene.empty());
    st.scene = name("scene index or name");
    long index = 0;
    // Digits alone must fit an int as an index. An empty name also passes the digit test and then
    // fails in parseWhole, which matters because once() takes an empty scene to mean not given.
    if (st.scene.find_first_not_of("0123456789") == std::string::npos &&
        (!parseWhole(st.scene, index) || index > INT_MAX))
      r_.fail(st.scene, "scene index '" + st.scene + "' is out of range");
  } else if (what == "size" && !w.quoted) {
    once(st.width > 0);
    const Word& sz = r_.next("missing WIDTHxHEIGHT");
    int wd = 0, ht = 0;
    char extra = 0;
    // The trailing %c catches leftovers: 1280x720 fills two values, 1280x720p fills three and is
    // refused. %5d keeps the numbers short enough for an int.
    if (sz.quoted || std::sscanf(sz.text.c_str(), "%5dx%5d%c", &wd, &ht, &extra) != 2 || wd < 16 ||
        ht < 16 || wd > 16384 || ht > 16384)
      r_.fail(sz.text, "bad size '" + sz.text + "' (WIDTHxHEIGHT, 16 to 16384)");
    st.width = wd;
    st.height = ht;
  } else if (what == "lang" && !w.quoted) {
    once(!st.language.empty());
    st.language = name("language code");
    if (st.language.size() != 2 || !std::isalpha(static_cast<unsigned char>(st.language[0])) ||
        !std::isalpha(static_cast<unsigned char>(st.language[1])))
      r_.fail(st.language, "expected a two-letter language code, found '" + st.language + "'");
  } else if (what == "date" && !w.quoted) {
    once(st.date.has_value());
    Command c;
    date(c);
    if (c.kind != Command::Kind::Date)
      r_.fail(r_.lastWord(), "'start date' takes a date (YYYY-MM-DD [HH:MM:SS])");
    LocalDate d{int(c.vec.x), int(c.vec.y), int(c.vec.z), 0, 0, 0};
    // The time is optional and stays at 00:00:00 when missing. A bare word that starts with '#' is
    // a comment for finish() to accept, not a time.
    if (!r_.atEnd() && !(r_.peek()->text[0] == '#' && !r_.peek()->quoted)) {
      const Word& t = r_.next("");
      char extra = 0;
      if (t.quoted || t.text.size() != 8 ||
          std::sscanf(t.text.c_str(), "%2d:%2d:%2d%c", &d.hour, &d.minute, &d.second, &extra) !=
              3 ||
          d.hour < 0 || d.hour > 23 || d.minute < 0 || d.minute > 59 || d.second < 0 ||
          d.second > 59)
        r_.fail(t.text, "bad time of day '" + t.text + "' (HH:MM:SS)");
    }
    st.date = d;
  } else if (what == "light" && !w.quoted) {
    once(st.light.has_value());
    st.light = float(number("a brightness level", 0, 255));
  } else if (what == "pref" && !w.quoted) {
    std::string key = prefKey(name("key"));
    for (auto& [k, v] : st.prefs)
      if (k == key) r_.fail(key, "'start pref " + key + "' is given twice");
    st.prefs.push_back({key, int(whole("a whole number", INT_MIN, INT_MAX))});
  } else {
    r_.fail(what, "expected seed, scene, size, lang, date, light or pref after 'start', found '" +
                      what + "'");
  }
  r_.finish();
}

void Parser::date(Command& c) {
  const Word& w = r_.next("missing date (YYYY-MM-DD, -1y or +1y)");
  const std::string& t = w.text;
  long years = 0;
  if (!w.quoted && t.size() > 2 && (t[0] == '+' || t[0] == '-') && t.back() == 'y' &&
      parseWhole(t.substr(0, t.size() - 1), years)) {
    if (years < -1000 || years > 1000)
      r_.fail(t, "date '" + t + "' moves too far (at most 1000 years)");
    c.kind = Command::Kind::ShiftYears;
    c.number = years;
    return;
  }
  int y = 0, m = 0, d = 0;
  char extra = 0;
  // The size is tested before the dashes are looked at, so a short word is not read past its end.
  // The parts need their full width: 2024-3-05 has nine characters and fails.
  bool shaped = !w.quoted && t.size() == 10 && t[4] == '-' && t[7] == '-' &&
                std::sscanf(t.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &extra) == 3;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The month is tested before it is used as an index. February has 29 days in the table, and the
  // last test takes that day away in common years: 2000 and 2024 have it, 1900 does not.
  if (!shaped || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] || (m == 2 && d == 29 && !leap))
    r_.fail(t, "bad date '" + t + "' (YYYY-MM-DD, -1y or +1y)");
  c.kind = Command::Kind::Date;
  c.vec = {float(y), float(m), float(d)};
}

}  // namespace ps

Script Script::parse(const std::string& text, const std::string& file) {
  using ps::Command;
  Script s;
  auto all = std::make_shared<std::vector<Command>>();
  // Open blocks (repeat, together): where their body goes, and the command that opened them.
  std::vector<std::vector<Command>*> open{all.get()};
  // Stays one shorter than 'open', which also holds the top level; the two are pushed and popped
  // together. It keeps the line and word of each open block for the errors.
  std::vector<std::pair<int, std::string>> openedAt;
  // A byte-order mark at the start is skipped, as in scene files.
  std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
  std::string line;
  int number = 0;
  bool commands = false;  // a command came: `start` lines are over
  while (std::getline(in, line)) {
    ++number;
    ps::LineReader r(file, number, line);
    // Blank and comment lines are skipped after they have been counted, so line numbers match the
    // file.
    if (r.empty()) continue;
    const ps::Word& first = r.next("");
    if (first.quoted) r.fail(first.text, "unknown command " + ps::quoteText(first.text));
    if (first.text == "start") {
      if (commands) r.fail("start", "'start' lines come first, before every command");
      s.start.any = true;
      ps::Parser(r).start(s.start);
      continue;
    }
    commands = true;
    if (first.text == "end") {
      r.finish();
      if (openedAt.empty()) r.fail("end", "'end' without 'repeat'");
      open.pop_back();
      openedAt.pop_back();
      continue;
    }
    const ps::CommandRow* row = ps::findCommand(first.text);
    if (!row) r.fail(first.text, "unknown command '" + first.text + "'");
    ps::Parser p(r);
    Command c;
    c.word = first.text;
    row->parse(p, c);
    r.finish();
    c.line = number;
    // Looking at the innermost block is enough: the rows that open blocks are not one-frame rows,
    // so no block can be nested inside 'together'.
    if (!openedAt.empty() && openedAt.back().second == "together" && !row->oneFrame)
      r.fail(first.text, "'" + first.text +
                             "' cannot go in 'together', which holds the input of one frame (" +
                             ps::oneFrameCommands() + ")");
    open.back()->push_back(std::move(c));
    if (row->block) {
      if (openedAt.size() >= kMaxRepeatDepth)
        r.fail(first.text, "repeat blocks nested deeper than " + std::to_string(kMaxRepeatDepth));
      // The address must be taken after the command has been moved into its list. It stays valid
      // while the block is open because new commands go to the innermost body, so the list that
      // holds this one does not grow meanwhile.
      open.push_back(&open.back()->back().body);
      openedAt.push_back({number, first.text});
    }
  }
  if (!openedAt.empty())
    throw ScriptError(file, openedAt.back().first, openedAt.back().second,
                      "'" + openedAt.back().second + "' without 'end'");
  s.file = file;
  s.commands = std::move(all);
  return s;
}

ScriptValue::ScriptValue(const std::string& text, const std::string& file) : text_(text) {
  // After a word of its own, so that `#Name.x` is a selector and not a comment.
  const std::string line = "expect " + text;
  ps::LineReader r(file, 0, line);
  // Exactly one word has to follow 'expect': an empty text gives one word in all, 'a == b' gives
  // four. The line number 0 keeps a line out of the errors.
  if (r.words().size() != 2)
    throw ScriptError(file, 0, text, "expected one value to read, found '" + text + "'");
  r.next("");
  ps::Parser p(r);
  operand_ = std::make_unique<ps::Operand>(p.operand());
  if (operand_->kind == ps::Operand::Kind::Literal)
    throw ScriptError(file, 0, text, "'" + text + "' is a literal, not a value to read");
}
// Defaulted here, where ps::Operand is a complete type, which unique_ptr needs in order to delete
// it.
ScriptValue::~ScriptValue() = default;
ScriptValue::ScriptValue(ScriptValue&&) noexcept = default;
ScriptValue& ScriptValue::operator=(ScriptValue&&) noexcept = default;

Script Script::parseFile(const std::string& path) {
  std::string text, why;
  // A failed read is raised as the same ScriptError as bad script text, with no line, so callers
  // have one type to catch.
  if (!readRegularFile(path, kMaxScriptBytes, text, why))
    throw ScriptError(path, 0, path, "cannot read the script '" + path + "': " + why);
  return parse(text, path);
}

}  // namespace kf
