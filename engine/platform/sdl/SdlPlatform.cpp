#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <SDL_ttf.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Prefs.h"
#include "engine/services/SafeFile.h"

namespace kf {
namespace {

[[noreturn]] void cannotOpenWindow(const std::string& more = "") {
  throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError() + more);
}

// SDL falls back to a driver that shows nothing when there is no display. A window nobody can
// see is no window: unless that driver was asked for by name, the game says so and stops.
void requireDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return;
  const std::string d = driver;
  if (d != "offscreen" && d != "dummy") return;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && *asked) return;
  throw std::runtime_error(
      "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
      "--headless runs without one");
}

}  // namespace

void logThroughSdl() {
  log::setOutput([](log::Level level, const std::string& line) {
    // Debug lines are printed only when asked for, so they go at a priority SDL shows.
    const SDL_LogPriority p = level == log::Level::Error  ? SDL_LOG_PRIORITY_ERROR
                              : level == log::Level::Warn ? SDL_LOG_PRIORITY_WARN
                                                          : SDL_LOG_PRIORITY_INFO;
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, p, "%s", line.c_str());
  });
}

bool readThroughSdl(const std::string& path, size_t maxBytes, std::string& out, std::string& why) {
  out.clear();
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    why = "cannot read " + path + ": " + SDL_GetError();
    return false;
  }
  // At most one byte past the limit: the size a package reports is not trusted.
  char buf[64 * 1024];
  bool ok = true;
  while (out.size() <= maxBytes) {
    const size_t n = SDL_RWread(rw, buf, 1, std::min(sizeof buf, maxBytes + 1 - out.size()));
    if (n == 0) break;
    out.append(buf, n);
  }
  if (out.size() > maxBytes) {
    why = path + " is larger than " + std::to_string(maxBytes >> 20) + " MiB";
    ok = false;
  }
  SDL_RWclose(rw);
  if (!ok) out.clear();
  return ok;
}

std::string saveFolder(const std::string& name, char* (*prefPath)(const char*, const char*)) {
  auto platforms = [&]() -> std::string {
    char* p = prefPath ? prefPath("", name.c_str()) : nullptr;
    if (!p) return {};
    std::string folder = p;
    SDL_free(p);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder.empty() || folder[0] != '/' ? std::string() : folder;
  };
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
  if (std::string f = platforms(); !f.empty()) return f;
#endif
  // Where the environment names a folder the desktop's rules hold, even when they refuse it: SDL
  // would make a relative one below the working folder.
  if (std::getenv("XDG_DATA_HOME") || std::getenv("HOME")) return Prefs::defaultFolder(name);
  return platforms();
}

SdlPlatform::SdlPlatform(SdlOptions o) : opts_(std::move(o)), tricks_(opts_.headless) {
#ifdef __ANDROID__
  logThroughSdl();                   // a phone's standard streams go nowhere
  setContentReader(readThroughSdl);  // the content is the package's assets, not a folder
#elif defined(__EMSCRIPTEN__)
  // The page's content is its packed data, in memory: no links lead out of it, so a file is read
  // as it is named, without following each folder of its path (each a call into the browser).
  setContentReader(readRegularFile);
#endif
  tricks_.setTexts(opts_.trickTexts);
  // The engine sees the mouse and every finger as touches of their own and
  // picks the primary pointer itself (Input.h); SDL must not invent one from
  // the other, or a tap would count twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // A window drawn by the blitter (no GPU) is shown from a plain framebuffer:
  // putting it through an OpenGL texture would cost a software GL's start-up
  // and memory for nothing. Windows with a renderer never use it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Who draws the window is settled before anything else is loaded: a child
  // asked about the renderer starts as a copy of this process. Its answer is
  // waited for only when the window's drawing is made.
  if (!opts_.headless) {
    const char* env = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    path_ = choosePath(opts_.draw, env ? env : "", gpuNodesHere());
    if (path_ == DrawPath::Probe) probe_.start();
  }
  // The desktop's DejaVu comes through fontconfig; elsewhere it comes with the content.
  fonts_ = kFontconfig || !opts_.fontFile.empty() ? findFonts(opts_.fontFile)
                                                  : bundledFonts(opts_.contentDir);
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
  size_ = {float(opts_.width), float(opts_.height)};
  windowed_ = size_;
  if (opts_.headless) return;

  try {
    if (!opts_.appId.empty()) {
      ::setenv("SDL_VIDEO_X11_WMCLASS", opts_.appId.c_str(), 0);
      ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", opts_.appId.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      cannotOpenWindow(" (--headless runs without a display)");
    requireDisplay();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) subsystems_ |= SDL_INIT_GAMECONTROLLER;
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) subsystems_ |= SDL_INIT_SENSOR;
    // The renderer draws in painter's order: a depth buffer would be a
    // screenful of memory never read (SDL asks for one unless told).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = (opts_.fixedSize ? 0 : SDL_WINDOW_RESIZABLE) | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opts_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(opts_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               opts_.width, opts_.height, flags);
    if (!window_) cannotOpenWindow();
    setIcon();
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0)
      refresh_ = mode.refresh_rate;
    if (opts_.drawLater)
      updateSize();
    else
      finishWindow();
  } catch (...) {
    teardown();
    throw;
  }
  audio_ = std::make_unique<OpeningAudio>();
}

void SdlPlatform::setIcon() {
  if (opts_.iconFile.empty()) return;
  std::string bytes, why;
  if (!readFolderFile(opts_.contentDir, opts_.iconFile, kMaxPictureBytes, bytes, why)) {
    log::debug("no window icon: " + why);
    return;
  }
  // Its kind by its name, as a file is loaded.
  const std::string ext = std::filesystem::path(opts_.iconFile).extension().string();
  SDL_Surface* icon = IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1,
                                       ext.empty() ? nullptr : ext.c_str() + 1);
  if (!icon) {
    log::debug("no window icon: " + opts_.contentDir + "/" + opts_.iconFile + ": " +
               IMG_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void SdlPlatform::finishWindow() {
  if (draw_ || opts_.headless) return;
  DrawPath path = path_;
  RendererFound found;
  if (probe_.started()) {
    if (probe_.finish(found)) {
      log::debug("a window here gets renderer " + found.name +
                 (found.glRenderer.empty() ? "" : " (" + found.glRenderer + ")"));
      path = blitterFor(found) ? DrawPath::Blitter : DrawPath::Probe;
    }
  }
  // The window's surface, drawn by the blitter: no renderer is made at all,
  // so no GL driver is loaded.
  auto blitWindow = [&] {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return false;
    surface_ = true;
    vsync_ = false;
    draw_ = std::make_unique<SdlRenderer>(blitTarget(s), fonts_, opts_.contentDir);
    // The window's surface keeps its pixels: a frame draws only what changed in it.
    draw_->redrawChanged();
    log::debug("drawing the window with the banded blitter");
    return true;
  };
  if (path != DrawPath::Blitter || !blitWindow()) {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) cannotOpenWindow();
    found = inspect(renderer_);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = info.flags & SDL_RENDERER_PRESENTVSYNC;
    log::debug("renderer " + found.name +
               (found.glRenderer.empty() ? "" : " (" + found.glRenderer + ")") +
               (vsync_ ? ", vsync" : ""));
    // With no GPU behind it SDL's renderer re-samples every scaled, tinted
    // or turned copy on its own, and a software GL is no faster: the banded
    // blitter draws the same list several times faster straight into the
    // window's surface. A window can have one or the other, so the renderer
    // goes, unless the user asked for it.
    if (path != DrawPath::Renderer && blitterFor(found)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      if (!blitWindow()) {
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) cannotOpenWindow();
      }
    }
  }
  if (!draw_) draw_ = std::make_unique<SdlRenderer>(renderer_, fonts_, opts_.contentDir);
  // A window's pictures come back from the last run's rasters where they are the same.
  draw_->keepRastersIn(RasterStore::defaultFolder());
  updateSize();
}

SdlPlatform::~SdlPlatform() { teardown(); }

void SdlPlatform::teardown() {
  offDraw_.reset();
  if (offSurface_) SDL_FreeSurface(offSurface_);
  offSurface_ = nullptr;
  draw_.reset();
  if (shadow_) SDL_FreeSurface(shadow_);
  shadow_ = nullptr;
  audio_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (SDL_WasInit(SDL_INIT_VIDEO))
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | subsystems_);
  TTF_Quit();
}

void SdlPlatform::attach(Engine& e) {
  engine_ = &e;
  tricks_.attach(e, opts_.language);
  e.device.startFullscreen(opts_.fullscreen && !opts_.headless);
  if (!opts_.headless) e.device.windowMode = [this](bool on) { return applyFullscreen(on); };
}

Vec2 SdlPlatform::screenSize() const { return size_; }

void SdlPlatform::updateSize() {
  int w = 0, h = 0;
  if (surface_ || !renderer_) {  // the blitter's surface, or nothing drawing yet
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (w > 0 && h > 0) size_ = {float(w), float(h)};
    return;
  }
  if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0)
    size_ = {float(w), float(h)};
}

bool SdlPlatform::applyFullscreen(bool on) {
  if (!window_ || opts_.fixedSize) return false;
  if (on) noteWindowedSize();
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::warn(std::string("cannot change the window to ") + (on ? "full screen" : "a window") +
              ": " + SDL_GetError());
    return false;
  }
  updateSize();
  return true;
}

void SdlPlatform::noteWindowedSize() {
  if (!window_) return;
  const Uint32 f = SDL_GetWindowFlags(window_);
  if (f & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w > 0 && h > 0) windowed_ = {float(w), float(h)};
}

void SdlPlatform::pollEvents(Engine& e) {
  engine_ = &e;
  tricks_.frame(e, lastDelta_, controls_.rightStick(), window_);
  if (opts_.headless) return;
  std::vector<InputEvent> out;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    Vec2 windowSize{float(ww), float(wh)};
    switch (ev.type) {
      case SDL_QUIT: {
        InputEvent q;
        q.kind = InputEvent::Kind::Quit;
        out.push_back(q);
        break;
      }
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            updateSize();
            noteWindowedSize();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_FOCUS_GAINED: {
            bool focused = ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            if (!focused) controls_.releaseAll(out);
            InputEvent f;
            f.kind = InputEvent::Kind::Focus;
            f.focused = focused;
            out.push_back(f);
            tricks_.focusChanged(focused);
            break;
          }
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (ev.key.keysym.scancode == SDL_SCANCODE_F11) {
          // The same setting as the game's options: the device tells the game, which keeps it.
          if (ev.type == SDL_KEYDOWN && !ev.key.repeat)
            e.device.setFullscreen(!e.device.fullscreen());
          break;
        }
        // The tricks push their own events; what came before goes first.
        for (auto& x : out) e.input.push(x);
        out.clear();
        if (!tricks_.handleKey(ev.key, e, window_)) controls_.handle(ev, windowSize, size_, out);
        break;
      default:
        controls_.handle(ev, windowSize, size_, out);
        break;
    }
  }
  for (auto& x : out) e.input.push(x);
}

bool SdlPlatform::pumpWindow() {
  tricks_.reapChildren();
  if (opts_.headless) return true;
  bool open = true;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_QUIT) open = false;
    if (ev.type == SDL_WINDOWEVENT) updateSize();
  }
  return open;
}

int SdlPlatform::targetFps() const {
  int fps = engine_ ? engine_->targetFrameRate : targetFps_;
  return fps > 0 ? std::min(fps, 1000) : targetFps_;
}

float SdlPlatform::frameTime() {
  if (opts_.headless) return lastDelta_ = 1.0f / 60;
  float ideal = 1.0f / targetFps();
  Uint64 now = SDL_GetPerformanceCounter();
  float dt = lastFrame_ ? float(double(now - lastFrame_) / SDL_GetPerformanceFrequency()) : ideal;
  lastFrame_ = now;
  // Vsync and the frame timer wobble by a fraction of a millisecond; the
  // game moves more smoothly on the frame it is shown on than on the wobble.
  if (std::abs(dt - ideal) < ideal * 0.15f) dt = ideal;
  // After a stall (a window being dragged) the game resumes rather than jumps.
  return lastDelta_ = std::min(dt, 0.1f);
}

SDL_Surface* SdlPlatform::blitTarget(SDL_Surface* window) {
  // The blitter writes 0xAARRGGBB words; a window of another layout gets a
  // picture of that kind copied onto it.
  Uint32 f = window->format->format;
  if (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888) return window;
  if (!shadow_ || shadow_->w != window->w || shadow_->h != window->h) {
    if (shadow_) SDL_FreeSurface(shadow_);
    shadow_ = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_ARGB8888);
  }
  return shadow_;
}

#ifdef __EMSCRIPTEN__
namespace {

// The run's frames while the page calls them. Not the platform's: the last frame's `done` may
// take the platform itself away.
struct PageFrames {
  std::function<bool()> frame;
  std::function<int()> done;
};
PageFrames* gPageFrames = nullptr;

void pageFrame(void*) {
  if (!gPageFrames) return;
  if (gPageFrames->frame()) return;
  emscripten_cancel_main_loop();
  std::unique_ptr<PageFrames> frames(std::exchange(gPageFrames, nullptr));
  const int status = frames->done();
  frames.reset();
  emscripten_force_exit(status);
}

}  // namespace

int SdlPlatform::runFrames(std::function<bool()> frame, std::function<int()> done) {
  gPageFrames = new PageFrames{std::move(frame), std::move(done)};
  // At the browser's own animation rate (0; each present sets the step for a lower target). The
  // call never returns: the caller's stack stays as it is while the page calls the frames, and
  // the program ends from the last of them, whether or not the page keeps its runtime after main.
  emscripten_set_main_loop_arg(pageFrame, nullptr, 0, 1);
  return 0;
}

void SdlPlatform::pageTiming() {
  // The page's animation frames come at the display's rate (60 a second here and nearly
  // everywhere); a lower target takes every second, third... of them.
  const int every = std::max(1, int(std::lround(60.0 / targetFps())));
  if (every == pageEvery_) return;
  pageEvery_ = every;
  emscripten_set_main_loop_timing(EM_TIMING_RAF, every);
}
#else
int SdlPlatform::runFrames(std::function<bool()> frame, std::function<int()> done) {
  return Platform::runFrames(std::move(frame), std::move(done));
}
#endif

void SdlPlatform::pace() {
#ifdef __EMSCRIPTEN__
  // The browser paces the page's frames: a wait here would only stall the page.
  if (gPageFrames) pageTiming();
#else
  // Vsync paces frames when the display runs at the target rate; otherwise
  // (another refresh rate, no vsync, a virtual display) the clock does.
  int fps = targetFps();
  if (vsync_ && refresh_ > 0 && std::abs(refresh_ - fps) <= 2) {
    pacer_.reset();
    return;
  }
  using Clock = std::chrono::steady_clock;
  auto seconds = [] {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
  };
  double now = seconds(), wait = pacer_.wait(now, fps);
  // One sleep to the deadline: the system's timer wakes the thread within a fraction of a
  // millisecond, with no spinning on zero-length sleeps meanwhile.
  if (wait > 0)
    std::this_thread::sleep_until(Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(now + wait))));
#endif
}

void SdlPlatform::present(const DrawList& list) {
  if (opts_.headless) return;
  if (audio_) audio_->settle();  // sounds asked for while the device opened start once it is
  if (!draw_) finishWindow();
  if (surface_) {
    SDL_Surface* win = SDL_GetWindowSurface(window_);
    if (!win) return;  // between resizes: the next frame draws
    SDL_Surface* target = blitTarget(win);
    if (!target) return;
    draw_->retarget(target);
    if (target->w != int(size_.x) || target->h != int(size_.y)) updateSize();
    draw_->draw(list);
    if (engine_) tricks_.draw(*draw_, list.screen, *engine_);
    if (target != win)
      for (const SDL_Rect& r : draw_->drawnAreas()) {
        SDL_Rect to = r;
        SDL_BlitSurface(target, &r, win, &to);
      }
    pace();
    SDL_UpdateWindowSurface(window_);
    draw_->endFrame();
    firstShown();
    return;
  }
  draw_->draw(list);
  if (engine_) tricks_.draw(*draw_, list.screen, *engine_);
  pace();
  SDL_RenderPresent(renderer_);
  draw_->endFrame();
  firstShown();
}

void SdlPlatform::firstShown() {
  if (shown_) return;
  shown_ = true;
  log::debug("the first frame is shown");  // start-up is timed to this line (kf_bench)
}

SDL_Surface* SdlPlatform::renderOffscreen(const DrawList& list) {
  int w = int(std::lround(list.screen.x)), h = int(std::lround(list.screen.y));
  if (w <= 0 || h <= 0) {
    w = int(size_.x);
    h = int(size_.y);
  }
  if (!offSurface_ || offSurface_->w != w || offSurface_->h != h) {
    offDraw_.reset();
    if (offSurface_) SDL_FreeSurface(offSurface_);
    offSurface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!offSurface_) {
      log::error(std::string("cannot draw offscreen: ") + SDL_GetError());
      return nullptr;
    }
    offDraw_ = std::make_unique<SdlRenderer>(offSurface_, fonts_, opts_.contentDir);
    offDraw_->stills();
  }
  DrawList l = list;
  l.screen = {float(w), float(h)};
  offDraw_->draw(l);
  offDraw_->endFrame();
  return offSurface_;
}

bool SdlPlatform::screenshot(const DrawList& list, const std::string& path) {
  SDL_Surface* s = renderOffscreen(list);
  if (!s) return false;
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // Opaque RGB: a screenshot is what the screen shows, with no alpha to misread.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  if (!rgb) {
    log::error("screenshot " + path + ": " + SDL_GetError());
    return false;
  }
  // Into a new file beside it, renamed over it: a link planted at `path` is
  // replaced, never followed, and a reader never sees half a picture.
  std::string why;
  safefile::TempFile tmp = safefile::createBeside(path, why);
  FILE* f = tmp.fd >= 0 ? ::fdopen(tmp.fd, "wb") : nullptr;
  SDL_RWops* rw = f ? SDL_RWFromFP(f, SDL_TRUE) : nullptr;
  int rc = -1;
  if (rw) {
    tmp.fd = -1;  // the stream owns it now
    rc = IMG_SavePNG_RW(rgb, rw, 0);
    if (rc != 0) why = SDL_GetError();
    if (SDL_RWclose(rw) != 0 && rc == 0) {
      rc = -1;
      why = "cannot write " + tmp.path;
    }
  } else if (f) {
    std::fclose(f);
    tmp.fd = -1;
    why = SDL_GetError();
  } else if (tmp.fd >= 0) {
    why = "cannot write " + tmp.path;
  }
  SDL_FreeSurface(rgb);
  if (rc != 0 || !safefile::commit(tmp, path, false, why)) {
    if (!tmp.path.empty()) safefile::discard(tmp);
    log::error("screenshot " + path + ": " + why);
    return false;
  }
  return true;
}

}  // namespace kf
