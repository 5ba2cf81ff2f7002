// The desktop platform: a window with an SDL renderer, SDL2_mixer sound, the
// mouse, touchscreen, keyboard and gamepads, and the phone's device tricks.
// Without a GPU (SDL's software renderer, or a GL that is a software
// rasteriser: WindowDraw.h) the window is drawn with the banded blitter into
// its own surface. Headless, it opens nothing: no window, no
// sound, no display; frames last exactly 1/60 s, and screenshots are drawn in
// software by the same drawing code as the window.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/Controls.h"
#include "engine/platform/sdl/DeviceTricks.h"
#include "engine/platform/sdl/FramePacer.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/WindowDraw.h"

namespace kf {

struct SdlOptions {
  bool headless = false;
  int width = 1280, height = 720;  // the window's size, or the headless picture's
  bool fullscreen = false;
  std::string fontFile;  // empty: DejaVu Sans through fontconfig
  std::string contentDir = "content";
  std::string language;  // empty: the system's (headless: "en")
  std::string title;     // the window's
  // The window's class (X11) and application id (Wayland): the desktop entry's id, so that a
  // desktop matches the window to its entry and icon. Empty: SDL's default. SDL_VIDEO_X11_WMCLASS
  // or SDL_VIDEO_WAYLAND_WMCLASS in the environment still win.
  std::string appId;
  // The window's icon, a picture of the content folder (SVG or PNG); empty: none.
  std::string iconFile;
  std::vector<TrickTexts> trickTexts;  // the overlays' words, one entry a language
  // The window keeps its size (no resizing, F11 does nothing): a recorded play is replayed on
  // a screen of one size.
  bool fixedSize = false;
  // Who draws the window: Auto picks the blitter where SDL's renderer would be software.
  WindowDraw draw = WindowDraw::Auto;
  // The window's drawing is made by finishWindow() (or the first present),
  // not by the constructor: where a child is asked about the renderer, its
  // answer is waited for only then, and the game loads meanwhile.
  bool drawLater = false;
};

// Sends the engine's log to SDL's (SDL_LogMessage: a phone's system log, a browser's console): the
// platform does it where the standard streams reach no one.
void logThroughSdl();

// Reads a content file through SDL's files (SDL_RWFromFile: on a phone, the app package's
// assets), as a ContentReader (engine/core/Files.h): at most `maxBytes`, else false with `why`.
bool readThroughSdl(const std::string& path, size_t maxBytes, std::string& out, std::string& why);

// The folder a player's saves go in: the desktop's where the environment has XDG_DATA_HOME or
// HOME (as Prefs::defaultFolder finds it), else the platform's own (`prefPath`: SDL_GetPrefPath).
// A browser page and a phone take the platform's first: "/libsdl/NAME", the folder the page keeps
// in the browser's storage; the app's files. "" when none names an absolute folder: never the
// working folder.
std::string saveFolder(const std::string& name,
                       char* (*prefPath)(const char*, const char*) = SDL_GetPrefPath);

class SdlPlatform : public Platform {
 public:
  // Throws std::runtime_error when the window or the font cannot be had.
  explicit SdlPlatform(SdlOptions opts);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Makes what draws the window, if the constructor left it (drawLater).
  // Throws std::runtime_error when the window cannot be drawn at all.
  void finishWindow();
  // Hands the engine the device's language, web links, brightness and tilt.
  void attach(Engine& e);
  // Which entry of SdlOptions::trickTexts the overlays speak now.
  void setLanguage(std::function<int()> f) { tricks_.setLanguage(std::move(f)); }
  // The F1 help names the file a play is recorded into (DeviceTricks::setRecording).
  void setRecording(std::string file, bool failed) {
    tricks_.setRecording(std::move(file), failed);
  }
  const DeviceTricks& tricks() const { return tricks_; }

  bool headless() const { return opts_.headless; }
  // The window's size in window units the last time it was not full screen (the size to open it
  // at next time); the opening size until then.
  Vec2 windowedSize() const { return windowed_; }
  SDL_Window* window() const { return window_; }
  // True when the window is drawn with the banded blitter (no GPU).
  bool blitsWindow() const { return surface_; }  // once finishWindow() has been
  Vec2 screenSize() const override;
  void pollEvents(Engine& e) override;
  void present(const DrawList& list) override;
  bool screenshot(const DrawList& list, const std::string& path) override;
  AudioDevice* audio() override { return audio_ ? audio_->device() : nullptr; }
  void setTargetFrameRate(int fps) override { targetFps_ = fps > 0 ? fps : 60; }
  // The desktop's loop; in a browser page each frame is called from the page's animation frames
  // (emscripten_set_main_loop), this never returns, and after `done` the program exits with its
  // status.
  int runFrames(std::function<bool()> frame, std::function<int()> done) override;

  // While a script plays in a window: keeps the window alive and sized but
  // lets no one else's input in. False once the window is closed.
  bool pumpWindow();
  // Seconds since the last call, for the engine's frame: exactly 1/60
  // headless; steady at the target rate when the display keeps it.
  float frameTime();
  // Draws `list` offscreen, as a screenshot would; the surface stays owned
  // by the platform until the next call.
  SDL_Surface* renderOffscreen(const DrawList& list);

 private:
  void teardown();  // everything made so far, in reverse
  void updateSize();
  void setIcon();  // the window's, from the content folder
  // Applies the device's full-screen setting to the window; false for a window that keeps its
  // shape (a recording).
  bool applyFullscreen(bool on);
  void noteWindowedSize();
  // The engine's target frame rate (the platform's own before it is attached).
  int targetFps() const;
  // Waits until the frame is due (FramePacer), unless vsync keeps the rate.
  void pace();
  void firstShown();  // says so in the debug log, once
#ifdef __EMSCRIPTEN__
  void pageTiming();  // how often the page's animation frames call the next frame
  int pageEvery_ = 0;
#endif
  // Where the blitter draws for the window surface `window`: itself, or a
  // picture of the blitter's layout copied onto it.
  SDL_Surface* blitTarget(SDL_Surface* window);

  SdlOptions opts_;
  FontFiles fonts_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> draw_;
  DrawPath path_ = DrawPath::Renderer;  // what the window's drawing is to be, as far as known
  RendererProbe probe_;                 // the child asked about it, when one is
  // No GPU: the window's surface is drawn with the banded blitter (through
  // `shadow_` when its layout is not the blitter's).
  bool surface_ = false;
  SDL_Surface* shadow_ = nullptr;
  bool vsync_ = false;
  int refresh_ = 0;
  Uint32 subsystems_ = 0;  // besides video: what this platform started

  // Offscreen picture for screenshots, kept while its size stays.
  SDL_Surface* offSurface_ = nullptr;
  std::unique_ptr<SdlRenderer> offDraw_;

  std::unique_ptr<OpeningAudio> audio_;  // opened beside the first frames
  Controls controls_;
  DeviceTricks tricks_;
  Engine* engine_ = nullptr;
  Vec2 windowed_;
  int targetFps_ = 60;
  Uint64 lastFrame_ = 0;
  float lastDelta_ = 1.0f / 60;
  FramePacer pacer_;
  bool shown_ = false;  // a frame has been presented
};

}  // namespace kf
