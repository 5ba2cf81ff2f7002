// Helper programs started and forgotten (the browser opener). Each is started
// without a shell and without waiting for it; `reap` collects, without
// blocking, each one that has ended, by its own pid, so no zombie piles up
// behind the game and no other child of the program is touched. What still
// runs when the launcher goes is left to the system, which reaps it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kf {

class Launcher {
 public:
  Launcher() = default;
  ~Launcher();
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;

  // argv[0] is looked up in PATH. False, with `error`, when it cannot start.
  bool start(const std::vector<std::string>& argv, std::string& error);
  // Once a frame: collects the children that have ended.
  void reap();
  // Started and not yet collected.
  const std::vector<pid_t>& children() const { return children_; }

 private:
  std::vector<pid_t> children_;
};

}  // namespace kf
