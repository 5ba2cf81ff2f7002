// The engine's log. Warnings and errors always reach stderr; debug lines only
// when asked for (--log), because the game writes many of them ("plus", ...)
// that mean nothing to a player.
#pragma once

#include <functional>
#include <string>

namespace kf::log {

enum class Level { Debug, Info, Warn, Error };

void setVerbose(bool on);
bool verbose();

void debug(const std::string& line);
void info(const std::string& line);
void warn(const std::string& line);
void error(const std::string& line);

// Tests hook the log to see what was written; pass nullptr to unhook.
using Sink = std::function<void(Level, const std::string&)>;
void setSink(Sink sink);

}  // namespace kf::log
