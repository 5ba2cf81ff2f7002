// Start-up: from exec to the first frame shown, the game's menu against a bare SDL program that
// opens a window of the same size with the same hints and shows one full-screen picture (this
// program itself, started with --bare-window). Each is started in turns as a child and timed
// until it says its first frame is shown; the children run with the machine's own sound (none,
// on a machine without a card: the game must not wait for it before its first frame) on the
// display there is, or on an Xvfb of their own. The game's start is timed twice: the first ever
// (no rasters kept from a run before) and the next.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Ratio.h"

extern char** environ;

namespace kfbench {

// The bare program: a window, one picture, presented; then it says so and waits to be stopped.
int bareWindow(int w, int h) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  SDL_Texture* t =
      r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h)
        : nullptr;
  if (!t) return 1;
  std::vector<Uint32> pixels(size_t(w) * size_t(h), 0xFF204060);
  SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
  SDL_RenderCopy(r, t, nullptr, nullptr);
  SDL_RenderPresent(r);
  std::printf("the first frame is shown\n");
  std::fflush(stdout);
  for (int i = 0; i < 500; ++i) SDL_Delay(10);
  return 0;
}

}  // namespace kfbench

namespace {

constexpr int kW = 1280, kH = 720;
// The aim is 1.3 times the bare program, and it takes about 1.1 to 1.25 where the pictures'
// rasters of the run before are kept; a first start, which rasterises the menu's pictures for
// its first frame, about 1.6. Each limit is half as much again.
constexpr double kLimit = 1.3 * 1.5;
constexpr double kFirstLimit = 1.7 * 1.5;

std::string self() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

// Seconds from the spawn of `argv` to its line saying the first frame is shown; < 0: never.
double timeToFirstFrame(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  auto t0 = std::chrono::steady_clock::now();
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  double seconds = -1;
  if (rc == 0) {
    std::string seen;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
      seen.append(buf, size_t(n));
      if (seen.find("the first frame is shown") != std::string::npos) {
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        break;
      }
    }
    // Asked to quit, as a player closes it (the game keeps what it made for the next start), and
    // killed if it has not within a few seconds.
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(10000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
  }
  close(out[0]);
  return seconds;
}

// A display of its own for the children when there is none (Xvfb, as on a machine without a GPU
// or a screen); its process, or 0 when none could be started.
pid_t startXvfb() {
  int fd[2];
  if (pipe(fd) != 0) return 0;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fd[1], 3);
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const char* args[] = {"Xvfb",         "-displayfd", "3",   "-screen", "0",
                        "1920x1080x24", "-nolisten",  "tcp", nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "Xvfb", &fa, nullptr, const_cast<char**>(args), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fd[1]);
  std::string number;
  char c;
  while (rc == 0 && read(fd[0], &c, 1) == 1 && c != '\n') number += c;
  close(fd[0]);
  if (rc != 0) return 0;
  if (number.empty()) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 0;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return pid;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  pid_t xvfb = 0;
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) xvfb = startXvfb();
  if (!xvfb && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    return state.SkipWithError("no display and no Xvfb to start one");
  struct Stop {
    pid_t pid;
    ~Stop() {
      if (!pid) return;
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      unsetenv("DISPLAY");
    }
  } stop{xvfb};
  namespace fs = std::filesystem;
  fs::path data = fs::temp_directory_path() / ("kf-startbench-" + std::to_string(::getpid()));
  fs::create_directories(data);
  const std::string size = std::to_string(kW) + "x" + std::to_string(kH);
  const std::vector<std::string> game = {KF_GAME_BIN, "--log", "--data-dir", data.string(),
                                         "--size",    size,    "--seed",     "1"};
  const std::vector<std::string> bare = {self(), "--bare-window"};
  // The game keeps its pictures' rasters between runs: in a folder of the benchmark's own, empty
  // before each first start, and as that start left it for the next.
  const fs::path cache = data / "cache";
  const char* had = std::getenv("XDG_CACHE_HOME");
  const std::string userCache = had ? had : "";
  setenv("XDG_CACHE_HOME", cache.string().c_str(), 1);
  struct Restore {
    bool had;
    const std::string& value;
    ~Restore() {
      if (had)
        setenv("XDG_CACHE_HOME", value.c_str(), 1);
      else
        unsetenv("XDG_CACHE_HOME");
    }
  } restore{had != nullptr, userCache};
  std::vector<double> mine, first, theirs, ratio, firstRatio;
  for (auto _ : state) {
    for (int p = 0; p < kfbench::pairs(); ++p) {
      fs::remove_all(cache);
      double f = timeToFirstFrame(game), a = timeToFirstFrame(game), b = timeToFirstFrame(bare);
      if (a < 0 || b < 0 || f < 0) {
        fs::remove_all(data);
        return state.SkipWithError(a < 0 || f < 0 ? "the game showed no frame" : "no bare window");
      }
      mine.push_back(a * 1000);
      first.push_back(f * 1000);
      theirs.push_back(b * 1000);
      ratio.push_back(a / b);
      firstRatio.push_back(f / b);
    }
    state.SetIterationTime(kfbench::median(mine) / 1000);
  }
  fs::remove_all(data);
  kfbench::reportMedians("start-up to the menu's first frame, nothing kept from a run before",
                         first, theirs, firstRatio, kFirstLimit, "a bare window's first frame");
  kfbench::Ratio r;
  r.name = "start-up to the menu's first frame";
  r.ms = kfbench::median(mine);
  r.yardstickMs = kfbench::median(theirs);
  r.ratio = kfbench::median(ratio);
  r.limit = kLimit;
  r.yardstick = "a bare window's first frame";
  kfbench::reportRatio(r);
  state.counters["bare_ms"] = r.yardstickMs;
  state.counters["ratio"] = r.ratio;
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
