#include "engine/platform/sdl/Launcher.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#endif
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace kf {

Launcher::~Launcher() { reap(); }

bool Launcher::start(const std::vector<std::string>& argv, std::string& error) {
  if (argv.empty()) {
    error = "no program";
    return false;
  }
#ifdef __EMSCRIPTEN__
  // A browser page starts no programs (its links open through the platform: DeviceTricks).
  error = argv[0] + ": no programs are started in a browser page";
  return false;
#else
  std::vector<std::string> args = argv;
  std::vector<char*> ptrs;
  for (std::string& a : args) ptrs.push_back(a.data());
  ptrs.push_back(nullptr);
  pid_t pid = 0;
  int err = posix_spawnp(&pid, ptrs[0], nullptr, nullptr, ptrs.data(), environ);
  if (err != 0) {
    error = argv[0] + ": " + std::strerror(err);
    return false;
  }
  children_.push_back(pid);
  return true;
#endif
}

void Launcher::reap() {
  for (auto it = children_.begin(); it != children_.end();) {
    pid_t r = waitpid(*it, nullptr, WNOHANG);
    // An interrupted wait says nothing about the child, so the same pid is tried again.
    if (r < 0 && errno == EINTR) continue;
    // Ended (r is the pid), or not ours any more (ECHILD): either way gone.
    it = r != 0 ? children_.erase(it) : it + 1;
  }
}

}  // namespace kf
