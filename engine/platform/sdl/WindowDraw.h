// Who draws the window: SDL's renderer on a GPU, or the banded blitter into
// the window's own surface when the renderer would be software anyway. SDL's
// software renderer is one such; so is an OpenGL whose driver is a software
// rasteriser (Mesa's llvmpipe, softpipe, swrast: a virtual or remote display,
// a machine with no GPU). Such a GL draws the same list several times slower
// than the blitter and costs the process Mesa's LLVM and shader compiler,
// tens of megabytes, so the choice is made before the window's renderer is
// created. A machine with no GPU device node has no GL but a software one:
// the blitter, asking nothing. Where there is one, a throwaway child process
// opens a hidden window with SDL's renderer and names its driver (a GPU may
// sit unused behind a virtual display); only that child loads it. Should the
// child fail, the window's own renderer is looked at once it is made.
//
// The user decides first: SdlOptions::draw, then SDL_RENDER_DRIVER
// ("software" the blitter, any other name that renderer, kept whatever it
// is). The choice itself is pure and tested with a table of cases.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace kf {

// What the user asked for.
enum class WindowDraw { Auto, Renderer, Blitter };

// What the platform does before it has a renderer.
enum class DrawPath {
  Blitter,   // no renderer: the window's surface, drawn by the blitter
  Renderer,  // SDL's renderer, kept whatever driver it gets
  Probe,     // ask a child which renderer and driver SDL would pick, then decide
};
// `gpuNodes`: whether the machine shows any GPU device (gpuNodesHere).
DrawPath choosePath(WindowDraw asked, const std::string& renderDriverEnv, bool gpuNodes);

// Whether device names (entries of /dev, those of /dev/dri as "dri/NAME")
// include a GPU's: a DRM node, NVIDIA's, WSL's, an embedded GPU's.
bool gpuNodesIn(const std::vector<std::string>& devices);
// Whether this machine shows one: its /dev read by gpuNodesIn. Where
// devices cannot be listed so (not Linux) a GPU may be there: true.
bool gpuNodesHere();

// What a renderer turned out to be: SDL's name for it ("opengl",
// "opengles2", "software"...), whether SDL flags it software, and for a GL
// one its GL_RENDERER string ("" when not known).
struct RendererFound {
  std::string name;
  bool softwareFlag = false;
  std::string glRenderer;
};
// Whether a GL_RENDERER string names a software rasteriser.
bool softwareGl(const std::string& glRenderer);
// Whether a window whose renderer is `r` is better drawn by the blitter.
bool blitterFor(const RendererFound& r);
// What `r` is; a GL one is asked for GL_RENDERER (its context is current).
RendererFound inspect(SDL_Renderer* r);

// Asks a child process (forked before this one has opened any display)
// which renderer SDL would give a window here. The child is started as early
// as it can be and answered only when the window's drawing is needed, so the
// driver it loads loads beside the game's own start-up rather than before it.
class RendererProbe {
 public:
  RendererProbe() = default;
  RendererProbe(const RendererProbe&) = delete;
  RendererProbe& operator=(const RendererProbe&) = delete;
  // A child never answered is stopped and reaped.
  ~RendererProbe();
  // False when it cannot ask: not a single-threaded process, video already
  // started, or no fork.
  bool start();
  bool started() const { return pid_ > 0; }
  // Waits for the answer; false when the child failed or took longer than
  // `timeoutMs` from now (it is then stopped).
  bool finish(RendererFound& out, int timeoutMs = 5000);

 private:
  // Closes the pipe and reaps the child, stopped first if `stop`; its wait status.
  int end(bool stop);
  int fd_ = -1;
  int pid_ = -1;
};
// Both at once.
bool probeRenderer(RendererFound& out, int timeoutMs = 5000);

}  // namespace kf
