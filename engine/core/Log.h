// The engine's log. Warnings and errors always reach stderr; debug and info
// lines only when asked for (--log): the scenes opened, the sounds played, the
// game's own steps (a story chapter saved), what a bug report's reader needs
// beside a recording, and nothing a player would act on.
#pragma once

#include <functional>
#include <string>

namespace kf::log {

enum class Level { Debug, Info, Warn, Error };

void setVerbose(bool on);
// What goes before each debug and info line printed (the frame the line was written in, say), so
// that a log handed in with a bug report reads as a timeline. Null for none. It reads the state
// of the thread that sets it, so only that thread's lines are stamped.
void setStamp(std::function<std::string()> stamp);
bool verbose();

void debug(const std::string& line);
void info(const std::string& line);
void warn(const std::string& line);
void error(const std::string& line);

// Tests hook the log to see what was written; pass nullptr to unhook.
using Sink = std::function<void(Level, const std::string&)>;
void setSink(Sink sink);
// Where the printed lines go: debug and info lines (when verbose, stamped) to stdout and the rest
// to stderr, unless the platform has a log of its own (a phone's) and sends them there. Null: the
// standard streams again.
void setOutput(Sink output);

}  // namespace kf::log
