// The parser's reading of a line: words, then a small recursive grammar over
// them. Shared by the files of this folder only: PlayScript.cpp reads the
// lines, and each row of the command table (Commands.cpp) reads its own
// command's words through a Parser. Every error names the line and the word it
// stumbled on.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "engine/playscript/PlayScript.h"
#include "engine/playscript/ScriptAst.h"

namespace kf::ps {

struct Word {
  std::string text;
  bool quoted = false;
  size_t start = 0, end = 0;  // in the line, quotes included
};

// A whole number, all of the word (a sign allowed); false past a long.
bool parseWhole(const std::string& s, long& out);

class LineReader {
 public:
  LineReader(const std::string& file, int line, const std::string& text)
      : file_(file), line_(line), text_(text) {
    split();
  }

  [[noreturn]] void fail(const std::string& word, const std::string& message) const;

  bool empty() const { return words_.empty(); }
  bool atEnd() const { return pos_ >= words_.size(); }
  const Word* peek() const { return atEnd() ? nullptr : &words_[pos_]; }
  bool peekIs(const char* w) const { return peek() && !peek()->quoted && peek()->text == w; }
  const Word& next(const std::string& what);
  // The command is complete: anything left must be a comment.
  void finish() const;
  // The rest of the line as written (a `log` text).
  std::string rest();
  const std::vector<Word>& words() const { return words_; }
  size_t pos() const { return pos_; }
  std::string lastWord() const { return pos_ ? words_[pos_ - 1].text : std::string(); }

 private:
  // `#` opens a comment as the line's first word or as a word of its own;
  // glued to a name it is a selector (`#Door`), and a `#word` left over after
  // a complete command is a comment too (see finish()).
  void split();

  const std::string& file_;
  int line_;
  const std::string& text_;
  std::vector<Word> words_;
  size_t pos_ = 0;
};

// The grammar: each call reads the words of one part of a command, or fails
// at the word it could not read.
class Parser {
 public:
  explicit Parser(LineReader& r) : r_(r) {}

  // Frames (30) or seconds (1.5s), at most kMaxRunFrames.
  long duration(const std::string& what);
  // A number from `lo` to `hi`.
  double number(const std::string& what, double lo, double hi);
  // A whole number from `lo` to `hi`.
  long whole(const std::string& what, long lo, long hi);
  // Any word, as written.
  std::string name(const std::string& what);
  // A key of the save: it is written out as JSON, which holds only UTF-8.
  std::string prefKey(const std::string& key);
  // `YYYY-MM-DD` (Date) or `+Ny` / `-Ny` (ShiftYears) into the command.
  void date(Command& c);

  // A selector, `screen X Y` and `world X Y` included.
  Selector selector();
  // One word of an object selector: #Path, @Type, @Type.field, =Type.op.
  Selector objectSelector(const std::string& w);

  Operand operand();
  Operand operandOf(const std::string& t, bool quoted);
  // Comparisons joined by `and` and `or`, and its text as the line wrote it.
  Condition condition();
  // `timeout D`, or 10 s when none is given.
  long timeout();
  // `{VALUE}` inside a log text is replaced by the value when it prints.
  std::vector<LogPart> logParts(const std::string& text);

  // One `start` line into the header; each item once (prefs once a key).
  void start(ScriptStart& st);

  // The line's words, for a row that reads them itself.
  LineReader& reader() { return r_; }

 private:
  static std::string formatBound(double d);
  const ClassInfo* knownClass(const std::string& cls, const std::string& word);

  LineReader& r_;
};

}  // namespace kf::ps
