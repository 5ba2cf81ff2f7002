#include "engine/platform/sdl/WindowDraw.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>

#if defined(__linux__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#define KF_PROBE_CHILD 1
#endif

namespace kf {
namespace {

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

DrawPath choosePath(WindowDraw asked, const std::string& renderDriverEnv, bool gpuNodes) {
  if (asked == WindowDraw::Blitter) return DrawPath::Blitter;
  if (asked == WindowDraw::Renderer) return DrawPath::Renderer;
  // SDL reads the same variable when it makes the renderer, without regard to case.
  std::string env = lower(renderDriverEnv);
  env.erase(std::remove_if(env.begin(), env.end(), [](char c) { return std::isspace(c); }),
            env.end());
  if (env == "software") return DrawPath::Blitter;
  if (!env.empty()) return DrawPath::Renderer;
  return gpuNodes ? DrawPath::Probe : DrawPath::Blitter;
}

bool gpuNodesIn(const std::vector<std::string>& devices) {
  for (const std::string& d : devices) {
    // DRM: cardN, renderDN; NVIDIA's own driver; WSL's GPU; Arm Mali, Adreno, Vivante, PowerVR.
    if (startsWith(d, "dri/card") || startsWith(d, "dri/render") || startsWith(d, "nvidia") ||
        d == "dxg" || startsWith(d, "mali") || startsWith(d, "kgsl") || d == "galcore" ||
        startsWith(d, "pvr"))
      return true;
  }
  return false;
}

bool gpuNodesHere() {
#ifdef KF_PROBE_CHILD
  std::vector<std::string> names;
  std::error_code ec;
  for (const char* dir : {"/dev", "/dev/dri"}) {
    std::string prefix = std::string(dir) == "/dev" ? "" : "dri/";
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      names.push_back(prefix + it->path().filename().string());
  }
  return gpuNodesIn(names);
#else
  return true;
#endif
}

bool softwareGl(const std::string& glRenderer) {
  std::string r = lower(glRenderer);
  // Mesa's (llvmpipe, softpipe, the old swrast, OpenSWR; zink on lavapipe), Windows' (GDI,
  // and WARP behind d3d12), Apple's. A GPU's string may name LLVM, its compiler, but never
  // "llvmpipe".
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe",
                           "gdi generic", "microsoft basic render driver", "apple software"})
    if (r.find(soft) != std::string::npos) return true;
  return startsWith(r, "swr ") || startsWith(r, "swr(");
}

bool blitterFor(const RendererFound& r) {
  return r.softwareFlag || lower(r.name) == "software" || softwareGl(r.glRenderer);
}

RendererFound inspect(SDL_Renderer* r) {
  RendererFound f;
  SDL_RendererInfo info;
  if (!r || SDL_GetRendererInfo(r, &info) != 0) return f;
  f.name = info.name ? info.name : "";
  f.softwareFlag = info.flags & SDL_RENDERER_SOFTWARE;
  if (startsWith(f.name, "opengl") && SDL_GL_GetCurrentContext()) {
    // glGetString, without GL's headers: GL_RENDERER is 0x1F01.
    using GetString = const unsigned char* (*)(unsigned);
    if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
      if (const unsigned char* s = get(0x1F01)) f.glRenderer = reinterpret_cast<const char*>(s);
  }
  return f;
}

#ifdef KF_PROBE_CHILD
namespace {

// A process with one thread can fork and go on in the child as itself.
bool singleThreaded() {
  std::error_code ec;
  int n = 0;
  for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end;
       it.increment(ec))
    ++n;
  return !ec && n == 1;
}

// In the child: the renderer a hidden window gets, as three lines.
[[noreturn]] void childProbe(int fd) {
  // What the display's driver says goes nowhere: the game's own output is the parent's.
  int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0) {
    ::dup2(null, 1);
    ::dup2(null, 2);
  }
  std::string msg;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN)) {
      SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
      if (!r) r = SDL_CreateRenderer(w, -1, 0);
      if (r) {
        RendererFound f = inspect(r);
        msg = f.name + "\n" + (f.softwareFlag ? "1" : "0") + "\n" + f.glRenderer + "\n";
      }
    }
  }
  for (size_t at = 0; at < msg.size();) {
    ssize_t n = ::write(fd, msg.data() + at, msg.size() - at);
    if (n <= 0) break;
    at += size_t(n);
  }
  // No exit handlers, no flushing of what the parent had buffered: this process only asked.
  ::_exit(msg.empty() ? 1 : 0);
}

long long msNow() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

RendererProbe::~RendererProbe() {
  if (started()) end(true);
}

int RendererProbe::end(bool stop) {
  ::close(fd_);
  if (stop) ::kill(pid_, SIGKILL);  // our own child, by its id
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  fd_ = pid_ = -1;
  return status;
}

bool RendererProbe::start() {
  if (started() || SDL_WasInit(SDL_INIT_VIDEO) || !singleThreaded()) return false;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    ::close(fds[0]);
    childProbe(fds[1]);
  }
  ::close(fds[1]);
  fd_ = fds[0];
  pid_ = pid;
  return true;
}

bool RendererProbe::finish(RendererFound& out, int timeoutMs) {
  if (!started()) return false;
  std::string got;
  long long until = msNow() + timeoutMs;
  bool ended = false, late = false;
  while (!ended) {
    long long left = until - msNow();
    if (left <= 0) {
      late = true;
      break;
    }
    pollfd p{fd_, POLLIN, 0};
    int n = ::poll(&p, 1, int(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      late = n == 0;
      break;
    }
    char buf[512];
    ssize_t r = ::read(fd_, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0)
      ended = true;
    else
      got.append(buf, size_t(r));
  }
  int status = end(late);
  if (late || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  size_t a = got.find('\n'), b = a == std::string::npos ? a : got.find('\n', a + 1);
  if (b == std::string::npos) return false;
  out.name = got.substr(0, a);
  out.softwareFlag = got.substr(a + 1, b - a - 1) == "1";
  size_t c = got.find('\n', b + 1);
  out.glRenderer = got.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1);
  return !out.name.empty();
}
#else
RendererProbe::~RendererProbe() = default;
int RendererProbe::end(bool) { return 0; }
bool RendererProbe::start() { return false; }
bool RendererProbe::finish(RendererFound&, int) { return false; }
#endif

bool probeRenderer(RendererFound& out, int timeoutMs) {
  RendererProbe p;
  return p.start() && p.finish(out, timeoutMs);
}

}  // namespace kf
