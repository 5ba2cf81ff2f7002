// The parser. A line is cut into words (a quoted text is one word), then read
// by a small recursive grammar (ScriptParser.h); the command table
// (Commands.cpp) reads each command's own words. Every error names the line
// and the word it stumbled on, so a typo in a long script is found without a
// debugger.
#include "engine/playscript/PlayScript.h"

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

ScriptError::ScriptError(std::string file_, int line_, std::string word_,
                         const std::string& message)
    : std::runtime_error(where(file_, line_) + ": " + message),
      file(std::move(file_)),
      line(line_),
      word(std::move(word_)) {}

namespace ps {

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

}  // namespace ps

Script Script::parse(const std::string& text, const std::string& file) {
  using ps::Command;
  Script s;
  auto all = std::make_shared<std::vector<Command>>();
  // Open blocks (repeat, together): where their body goes, and the command that opened them.
  std::vector<std::vector<Command>*> open{all.get()};
  std::vector<std::pair<int, std::string>> openedAt;
  // A byte-order mark at the start is skipped, as in scene files.
  std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
  std::string line;
  int number = 0;
  bool commands = false;  // a command came: `start` lines are over
  while (std::getline(in, line)) {
    ++number;
    ps::LineReader r(file, number, line);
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
    if (!openedAt.empty() && openedAt.back().second == "together" && !row->oneFrame)
      r.fail(first.text, "'" + first.text +
                             "' cannot go in 'together', which holds the input of one frame (" +
                             ps::oneFrameCommands() + ")");
    open.back()->push_back(std::move(c));
    if (row->block) {
      if (openedAt.size() >= kMaxRepeatDepth)
        r.fail(first.text, "repeat blocks nested deeper than " + std::to_string(kMaxRepeatDepth));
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
  if (r.words().size() != 2)
    throw ScriptError(file, 0, text, "expected one value to read, found '" + text + "'");
  r.next("");
  ps::Parser p(r);
  operand_ = std::make_unique<ps::Operand>(p.operand());
  if (operand_->kind == ps::Operand::Kind::Literal)
    throw ScriptError(file, 0, text, "'" + text + "' is a literal, not a value to read");
}
ScriptValue::~ScriptValue() = default;
ScriptValue::ScriptValue(ScriptValue&&) noexcept = default;
ScriptValue& ScriptValue::operator=(ScriptValue&&) noexcept = default;

Script Script::parseFile(const std::string& path) {
  std::string text, why;
  if (!readRegularFile(path, kMaxScriptBytes, text, why))
    throw ScriptError(path, 0, path, "cannot read the script '" + path + "': " + why);
  return parse(text, path);
}

}  // namespace kf