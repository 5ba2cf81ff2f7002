// Who draws the window: the user's choice first, then the blitter wherever
// SDL's renderer would be software (SDL's own, or a GL on a software
// rasteriser), a real GPU's renderer kept. The probe is a child process that
// opens a hidden window; under SDL's dummy driver it finds the software
// renderer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/platform/sdl/WindowDraw.h"

namespace kf {
namespace {

TEST(WindowDraw, TheUserDecidesFirstThenTheMachine) {
  struct Case {
    WindowDraw asked;
    const char* env;  // SDL_RENDER_DRIVER
    bool gpuNodes;
    DrawPath path;
  };
  const Case cases[] = {
      // An option wins over the variable and the machine.
      {WindowDraw::Blitter, "opengl", true, DrawPath::Blitter},
      {WindowDraw::Renderer, "software", false, DrawPath::Renderer},
      {WindowDraw::Renderer, "", false, DrawPath::Renderer},
      // SDL_RENDER_DRIVER: software is the blitter; any other renderer is kept as it is,
      // even where it would be a software GL.
      {WindowDraw::Auto, "software", true, DrawPath::Blitter},
      {WindowDraw::Auto, " Software ", true, DrawPath::Blitter},
      {WindowDraw::Auto, "opengl", false, DrawPath::Renderer},
      {WindowDraw::Auto, "opengles2", true, DrawPath::Renderer},
      // Otherwise no GPU device: no GL but a software one, nothing asked.
      {WindowDraw::Auto, "", false, DrawPath::Blitter},
      {WindowDraw::Auto, "", true, DrawPath::Probe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.env) + (c.gpuNodes ? ", gpu nodes" : ", none") + ", asked " +
                 std::to_string(int(c.asked)));
    EXPECT_EQ(choosePath(c.asked, c.env, c.gpuNodes), c.path);
  }
}

TEST(WindowDraw, GpuDeviceNodes) {
  struct Case {
    std::vector<std::string> devices;
    bool gpu;
  };
  const Case cases[] = {
      {{}, false},
      {{"null", "tty0", "shm", "fuse", "input", "snd", "video0"}, false},
      {{"dri"}, false},  // an empty folder
      {{"null", "dri", "dri/card0"}, true},
      {{"dri/renderD128"}, true},
      {{"nvidia0", "nvidiactl"}, true},
      {{"dxg"}, true},
      {{"mali0"}, true},
      {{"kgsl-3d0"}, true},
      {{"galcore"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.devices.empty() ? "none" : c.devices.back());
    EXPECT_EQ(gpuNodesIn(c.devices), c.gpu);
  }
}

TEST(WindowDraw, SoftwareRenderersGoToTheBlitterGpusKeepTheirs) {
  struct Case {
    RendererFound r;
    bool blitter;
  };
  const Case cases[] = {
      {{"software", true, ""}, true},
      {{"software", false, ""}, true},
      {{"opengl", false, "llvmpipe (LLVM 15.0.6, 256 bits)"}, true},
      {{"opengles2", false, "llvmpipe (LLVM 12.0.0, 128 bits)"}, true},
      {{"opengl", false, "softpipe"}, true},
      {{"opengl", false, "Software Rasterizer"}, true},
      {{"opengl", false, "Mesa DRI swrast"}, true},
      {{"opengl", false, "SWR (LLVM 11.0.1, 256 bits)"}, true},
      {{"opengl", false, "zink (lavapipe)"}, true},
      {{"opengl", false, "GDI Generic"}, true},
      {{"opengl", false, "D3D12 (Microsoft Basic Render Driver)"}, true},
      {{"opengl", false, "Apple Software Renderer"}, true},
      // GPUs, some of whose strings name LLVM, their shader compiler.
      {{"opengl", false, "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)"}, false},
      {{"opengl", false, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"}, false},
      {{"opengl", false, "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2"}, false},
      {{"opengl", false, "D3D12 (NVIDIA GeForce RTX 3070)"}, false},
      {{"opengl", false, "virgl (Mesa Intel(R) Xe Graphics)"}, false},
      {{"opengles2", false, "Mali-G52"}, false},
      {{"opengl", false, ""}, false},  // not known: kept
      {{"direct3d11", false, ""}, false},
      {{"metal", false, ""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r.name + " / " + c.r.glRenderer);
    EXPECT_EQ(blitterFor(c.r), c.blitter);
  }
}

size_t threads() {
  size_t n = 0;
  for (auto& e : std::filesystem::directory_iterator("/proc/self/task")) n += !e.path().empty();
  return n;
}

TEST(WindowDraw, TheProbeAsksAChildAndOnlyWhenItSafelyCan) {
  if (threads() != 1) GTEST_SKIP() << "an earlier test left a thread running";
  RendererFound found;
  ASSERT_TRUE(probeRenderer(found)) << "SDL's dummy driver has a renderer";
  EXPECT_EQ(found.name, "software");
  EXPECT_TRUE(blitterFor(found));
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO)) << "only the child opened the display";

  // A second thread: a forked child would inherit locks it may hold, so no probe.
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::thread t([&] {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return done; });
  });
  RendererFound none;
  EXPECT_FALSE(probeRenderer(none));
  {
    std::lock_guard lock(m);
    done = true;
  }
  cv.notify_all();
  t.join();

  // Nor once this process has opened its own display.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  EXPECT_FALSE(probeRenderer(none));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Started first and answered later: this process may open its display and
// start threads meanwhile. A probe never answered leaves no child behind.
TEST(WindowDraw, AStartedProbeIsAnsweredAfterTheDisplayOpens) {
  if (threads() != 1) GTEST_SKIP() << "an earlier test left a thread running";
  {
    RendererProbe probe;
    ASSERT_TRUE(probe.start());
    EXPECT_FALSE(probe.start()) << "one child at a time";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    std::thread busy([] {});
    busy.join();
    RendererFound found;
    ASSERT_TRUE(probe.finish(found));
    EXPECT_EQ(found.name, "software");
    EXPECT_FALSE(probe.started());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  {
    RendererProbe unanswered;
    ASSERT_TRUE(unanswered.start());
  }
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "no child left, ended or running";
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace kf
