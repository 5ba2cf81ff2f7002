#include "engine/core/Log.h"

#include <cstdio>

namespace kf::log {
namespace {
bool gVerbose = false;
Sink gSink;
std::function<std::string()> gStamp;

void write(Level level, const std::string& line) {
  if (gSink) gSink(level, line);
  if (level == Level::Debug || level == Level::Info) {
    if (!gVerbose) return;
    std::fprintf(stdout, "%s%s\n", gStamp ? gStamp().c_str() : "", line.c_str());
    std::fflush(stdout);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", level == Level::Warn ? "warning" : "error", line.c_str());
}
}  // namespace

void setVerbose(bool on) { gVerbose = on; }
bool verbose() { return gVerbose; }
void debug(const std::string& line) { write(Level::Debug, line); }
void info(const std::string& line) { write(Level::Info, line); }
void warn(const std::string& line) { write(Level::Warn, line); }
void error(const std::string& line) { write(Level::Error, line); }
void setSink(Sink sink) { gSink = std::move(sink); }
void setStamp(std::function<std::string()> stamp) { gStamp = std::move(stamp); }

}  // namespace kf::log
