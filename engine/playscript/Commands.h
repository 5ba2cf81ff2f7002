// The play-script commands, one row each: the word that starts the line, the
// kinds of command it parses to, how it reads its words, how it runs and how
// it is written down (what the recorder writes, and the parser reads back as
// the same command). The parser, the runner and the recorder all go through
// this table, so a new command is one row of Commands.cpp (and its line in
// README.md). `start` lines and `end` are the script's frame, not commands.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/playscript/ScriptAst.h"

namespace kf::ps {

class Parser;
class Runner;

struct CommandRow {
  const char* name;
  std::vector<Command::Kind> kinds;  // what `parse` may make of it
  // Reads the words after the name into the command (its kind among `kinds`);
  // the parser then refuses anything left on the line.
  void (*parse)(Parser&, Command&);
  void (*run)(Runner&, const Command&);
  // The command as one line (no line break; a block's body and `end` apart).
  std::string (*write)(const Command&);
  bool oneFrame = false;  // input of one frame: may go in `together`
  bool block = false;     // its body follows, up to `end`
};

// Every row, in the order the language's page lists them.
std::span<const CommandRow> commandTable();
// The row of that name; null for a word that is no command.
const CommandRow* findCommand(const std::string& name);
// The row that makes this kind.
const CommandRow& commandOf(Command::Kind kind);

// A command as a script line, by its row; commands with their blocks, each
// line after `indent` (a block's body two blanks further).
std::string writeCommand(const Command& c);
std::string writeCommands(const std::vector<Command>& commands, const std::string& indent = "");
// The names of the rows that may go in `together`: "pointer, touch, ...".
std::string oneFrameCommands();

// How the rows write their words: the shortest decimal that reads back as
// exactly this float; a name as one word (quoted when it must be); a date.
std::string shortestFloat(float v);
std::string scriptWord(const std::string& s);
std::string dateText(int year, int month, int day);

}  // namespace kf::ps
