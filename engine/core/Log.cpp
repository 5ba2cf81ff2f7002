/*
 * Sends each line through write() under one mutex: first to the sink, which gets debug and info
 * lines even when not verbose, then to the platform's output or, without one, a standard stream.
 * The setters swap these hooks under the same mutex.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <thread>

namespace kf::log {
namespace {
bool gVerbose = false;
Sink gSink;
Sink gOutput;
std::function<std::string()> gStamp;
std::thread::id gStampThread;  // the stamp reads that thread's state: other threads' lines go bare
// Lines come from more than one thread (the save's writer, the sound's).
std::recursive_mutex gMutex;

void write(Level level, const std::string& line) {
  // Hooks run with the lock held. It is recursive so that a hook may log from the same thread
  // without deadlock, though a line logged by the sink comes back to the sink.
  std::lock_guard<std::recursive_mutex> l(gMutex);
  if (gSink) gSink(level, line);
  if (level == Level::Debug || level == Level::Info) {
    if (!gVerbose) return;
    const bool stamp = gStamp && std::this_thread::get_id() == gStampThread;
    if (gOutput) {
      gOutput(level, stamp ? gStamp() + line : line);
      return;
    }
    std::fprintf(stdout, "%s%s\n", stamp ? gStamp().c_str() : "", line.c_str());
    std::fflush(stdout);
    return;
  }
  // Gets the bare line, without the prefix added below; the level carries that.
  if (gOutput) {
    gOutput(level, line);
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
void setSink(Sink sink) {
  std::lock_guard<std::recursive_mutex> l(gMutex);
  gSink = std::move(sink);
}
void setOutput(Sink output) {
  std::lock_guard<std::recursive_mutex> l(gMutex);
  gOutput = std::move(output);
}
void setStamp(std::function<std::string()> stamp) {
  std::lock_guard<std::recursive_mutex> l(gMutex);
  gStamp = std::move(stamp);
  gStampThread = std::this_thread::get_id();
}

}  // namespace kf::log
