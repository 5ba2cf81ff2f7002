// Kettlefern on the desktop: the command line, the platform, the engine, the
// game's hooks and the loop (a window, a headless run or a play script).
#include "app/Program.h"

#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/DesktopTexts.h"
#include "boot/GameHooks.h"
#include "core/Keys.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SvgCache.h"
#include "engine/playscript/PlayScript.h"
#include "engine/playscript/Recorder.h"
#include "engine/runtime/Engine.h"

namespace fs = std::filesystem;

namespace {

// Where the content is: --content; else the installed data folder beside the
// binary (PREFIX/games or PREFIX/bin next to PREFIX/share/kettlefern, so a
// staged or moved install works too); else, only for the binary in its build
// folder, the source tree's content. An installed binary never falls back to
// the sources: when its data is missing, the error names the installed folder.
std::string findContent(const std::string& given) {
  if (!given.empty()) return given;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "content";
  fs::path installed = (exe.parent_path() / "../share/kettlefern").lexically_normal();
  if (fs::is_regular_file(installed / "build.json")) return installed.string();
#if defined(KF_CONTENT_DIR) && defined(KF_BUILD_DIR)
  if (fs::equivalent(exe.parent_path(), KF_BUILD_DIR, ec)) return KF_CONTENT_DIR;
#endif
  return installed.string();
}

int checkContent(const std::string& contentDir) {
  kf::Engine engine;
  engine.pictureCheck = [](const std::string& bytes) { return kf::svgProblem(bytes); };
  try {
    engine.loadBuildList(contentDir);
  } catch (const kf::ContentError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  // The game's hooks first: its check of each scene runs while the engine builds them.
  GameHooks hooks;
  installGameHooks(engine, hooks);
  std::vector<std::string> errors = engine.checkContent();
  if (hooks.checkContent)
    for (auto& e : hooks.checkContent()) errors.push_back(e);
  for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!errors.empty()) {
    std::fprintf(stderr, "content: %zu errors\n", errors.size());
    return 1;
  }
  size_t scenes = 0;
  for (auto& s : engine.build.scenes) scenes += !s.empty();
  std::printf(
      "content: %zu scenes, %zu named scenes and %zu template files load without an error\n",
      scenes, engine.build.named.size(), engine.build.templates.size());
  return 0;
}

bool isNumber(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(c); });
}

// A script's `start` lines set the run up as the recording's began; an option
// given on the command line wins over its line.
void applyStart(const kf::ScriptStart& st, Options& o) {
  if (!o.seed && st.seed) o.seed = *st.seed;
  if (o.scene.empty()) o.scene = st.scene;
  if (!o.hasSize && st.width > 0) {
    o.width = st.width;
    o.height = st.height;
  }
  if (o.language.empty()) o.language = st.language;
}

// A stored setting of the game, as the game reads it (its default, within its range).
int storedKey(const kf::Prefs& prefs, const char* key) {
  int def = 0;
  Keys::defaultOf(key, def);
  return Keys::valid(key, prefs.getInt(key, def), def);
}

// The smallest window worth opening again at its kept size.
constexpr int kMinKeptWidth = 320, kMinKeptHeight = 200;

// A folder of the run's own, removed when it ends: a recording's replay never
// plays on the player's own save.
struct TempFolder {
  std::string path;
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

}  // namespace

// Everything a run keeps from its start to its end, in the order it is made (and unmade in
// reverse: the recorder before the hooks, the engine before the platform).
struct Program::State {
  explicit State(const ProgramHooks& h) : ph(h) {}
  ProgramHooks ph;
  Options opts;
  bool playerWindow = false;
  std::unique_ptr<kf::SdlPlatform> platform;
  std::unique_ptr<kf::Engine> engine;
  struct Unstamp {
    ~Unstamp() { kf::log::setStamp(nullptr); }
  };
  std::optional<Unstamp> unstamp;
  TempFolder tempData;
  GameHooks hooks;
  std::unique_ptr<kf::Recorder> recorder;
  long n = 0;  // frames played
  bool recordFailed = false;
};

Program::Program(const ProgramHooks& hooks) : s_(std::make_unique<State>(hooks)) {}
Program::~Program() = default;

kf::Platform& Program::platform() { return *s_->platform; }

int Program::start(int argc, char** argv) {
  Options& opts = s_->opts;
  if (int rc = parseCommandLine(argc, argv, opts); rc >= 0) return rc;
  kf::log::setVerbose(opts.log);
  std::string contentDir = findContent(opts.content);
  if (opts.checkContent) return checkContent(contentDir);

  // The script is read first: its `start` lines say how the run begins.
  kf::Script script;
  if (!opts.script.empty()) {
    try {
      script = kf::Script::parseFile(opts.script);
    } catch (const kf::ScriptError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return kf::kScriptUnparsable;
    }
    applyStart(script.start, opts);
  }

  // A player's window opens as it was left, its size and full screen, unless the command line
  // says otherwise; so its save is read before the window is made. Headless runs and scripts keep
  // their own sizes.
  const bool playerWindow = s_->playerWindow = !opts.headless && opts.script.empty();
  std::optional<kf::Prefs> playerPrefs;
  if (playerWindow) {
    std::string dir = opts.dataDir.empty() ? kf::saveFolder(kDataFolderName) : opts.dataDir;
    std::error_code dirError;
    if (!dir.empty()) {
      fs::create_directories(dir, dirError);
      playerPrefs.emplace(dir);
    }
  }
  if (playerPrefs) {
    const int w = storedKey(*playerPrefs, Keys::windowW),
              h = storedKey(*playerPrefs, Keys::windowH);
    if (!opts.hasSize && w >= kMinKeptWidth && h >= kMinKeptHeight) {
      opts.width = w;
      opts.height = h;
    }
    if (!opts.fullscreen && opts.record.empty())
      opts.fullscreen = storedKey(*playerPrefs, Keys::fullscreen) == 1;
  }

  kf::SdlOptions so;
  so.headless = opts.headless;
  so.width = opts.width;
  so.height = opts.height;
  so.fullscreen = opts.fullscreen;
  so.fontFile = opts.font;
  so.contentDir = contentDir;
  so.language = opts.language;
  so.title = kWindowTitle;
  so.appId = kDesktopId;
  so.iconFile = "icon.svg";
  so.trickTexts = s_->ph.trickTexts.empty() ? desktopTrickTexts() : s_->ph.trickTexts;
  so.fixedSize = !opts.record.empty();
  so.drawLater = true;
  so.draw = opts.renderer == "gpu"        ? kf::WindowDraw::Renderer
            : opts.renderer == "software" ? kf::WindowDraw::Blitter
                                          : kf::WindowDraw::Auto;
  std::unique_ptr<kf::SdlPlatform>& platform = s_->platform;
  try {
    platform = std::make_unique<kf::SdlPlatform>(so);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kettlefern: %s\n", e.what());
    return 1;
  }

  s_->engine = std::make_unique<kf::Engine>(platform.get());
  kf::Engine& engine = *s_->engine;
  engine.headless = opts.headless;
  // Each --log line says the frame it was written in: a log beside a recording reads as its
  // timeline. Unhooked before the engine goes.
  kf::log::setStamp([&engine] { return "frame " + std::to_string(engine.time.frame) + ": "; });
  s_->unstamp.emplace();
  // A window draws the bodies between their physics steps; a headless picture shows the state.
  engine.interpolateDraw = !opts.headless;
  TempFolder& tempData = s_->tempData;
  if (script.start.any && opts.dataDir.empty()) {
    std::string tmpl = (fs::temp_directory_path() / "kettlefern-replay-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
      std::fprintf(stderr, "kettlefern: cannot make a data folder for the replay in %s\n",
                   fs::temp_directory_path().c_str());
      return 1;
    }
    tempData.path = opts.dataDir = tmpl;
  }
  std::string dataDir = opts.dataDir.empty() ? kf::saveFolder(kDataFolderName) : opts.dataDir;
  if (dataDir.empty()) {
    // Never the working folder: a save there would be lost, or land in someone else's files.
    std::fprintf(stderr,
                 "kettlefern: cannot save: neither XDG_DATA_HOME nor HOME is an absolute path "
                 "(--data-dir DIR names a folder); playing without saving\n");
  } else {
    std::error_code ec, isDir;
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir, isDir)) {
      if (!ec) ec = isDir ? isDir : std::make_error_code(std::errc::not_a_directory);
      std::fprintf(stderr, "kettlefern: cannot create the data folder %s: %s\n", dataDir.c_str(),
                   ec.message().c_str());
      return 1;
    }
    engine.prefs = playerPrefs ? std::move(*playerPrefs) : kf::Prefs(dataDir);
  }
  if (script.start.any) {
    // The save the recording began on, whole: nothing else stays in it.
    std::vector<std::string> extra;
    for (auto& entry : engine.prefs.values()) {
      const std::string& key = entry.first;  // a name of its own: a lambda may not take a binding
      bool kept = std::any_of(script.start.prefs.begin(), script.start.prefs.end(),
                              [&](auto& kv) { return kv.first == key; });
      if (!kept) extra.push_back(key);
    }
    for (auto& key : extra) engine.prefs.remove(key);
    if (!script.start.prefs.empty()) engine.prefs.set(script.start.prefs);
  }
  if (opts.seed) engine.device.seed(*opts.seed);
  // A player's window runs on the system's clock, read afresh each time: the computer's date set
  // back while the game runs is the phone's. Headless runs and scripts keep the game's time.
  if (!opts.headless && opts.script.empty()) engine.device.setClockSource(nullptr);
  if (opts.hasDate)
    engine.device.setDate(opts.year, opts.month, opts.day);
  else if (script.start.date)
    engine.device.setDateTime(*script.start.date);
  platform->attach(engine);
  if (script.start.light) engine.device.setBrightness(*script.start.light);

  try {
    engine.loadBuildList(contentDir);
  } catch (const kf::ContentError& e) {
    std::fprintf(stderr, "kettlefern: %s\n", e.what());
    return 1;
  }
  GameHooks& hooks = s_->hooks;
  installGameHooks(engine, hooks);
  if (hooks.language) platform->setLanguage(hooks.language);

  // The recording starts before the game's boot reads the save.
  std::unique_ptr<kf::Recorder>& recorder = s_->recorder;
  if (!opts.record.empty()) {
    kf::ScriptStart st;
    st.seed = opts.seed.value_or(kf::Device::kDefaultSeed);
    st.scene = opts.scene.empty() ? "0" : opts.scene;
    kf::Vec2 size = platform->screenSize();
    st.width = int(size.x);
    st.height = int(size.y);
    st.language = engine.device.systemLanguage();
    st.date = engine.device.now();
    st.light = engine.device.brightness();
    for (auto& kv : engine.prefs.values()) st.prefs.push_back(kv);
    kf::RecordOptions ro;
    ro.checks = hooks.recordChecks;
    ro.replace = opts.force;
    ro.note = {"A play of Kettlefern recorded in a window; every input is below, at its frame.",
               "Replay it with: kettlefern --headless --script FILE"};
    try {
      recorder = std::make_unique<kf::Recorder>(opts.record, st, ro, engine);
    } catch (const kf::RecordError& e) {
      std::fprintf(stderr, "kettlefern: --record %s%s\n", e.what(),
                   opts.force ? "" : " (--force replaces an existing file)");
      return 1;
    } catch (const kf::ScriptError& e) {
      std::fprintf(stderr, "kettlefern: --record: %s\n", e.what());
      return 1;
    }
    platform->setRecording(opts.record, false);
  }
  if (hooks.boot) hooks.boot();

  // The command line has refused an index past an int already.
  int index = 0;
  if (isNumber(opts.scene))
    std::from_chars(opts.scene.data(), opts.scene.data() + opts.scene.size(), index);
  bool loaded = opts.scene.empty()     ? engine.loadSceneNow(0)
                : isNumber(opts.scene) ? engine.loadSceneNow(index)
                                       : engine.loadSceneNow(opts.scene);
  if (!loaded) {
    std::fprintf(stderr, "kettlefern: cannot start in scene %s\n",
                 opts.scene.empty() ? "0" : opts.scene.c_str());
    return 1;
  }
  // Only now, with the game loaded, is the window's drawing made.
  try {
    platform->finishWindow();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kettlefern: %s\n", e.what());
    return 1;
  }

  if (!opts.script.empty()) {
    kf::ScriptOptions sopts;
    sopts.screenshotDir = opts.screenshotDir;
    if (!opts.headless)
      sopts.afterFrame = [&] {
        platform->present(engine.drawList());
        return platform->pumpWindow();
      };
    return kf::runScript(engine, script, sopts);
  }

  return kFramesFollow;
}

bool Program::frame() {
  State& s = *s_;
  const Options& opts = s.opts;
  kf::SdlPlatform& platform = *s.platform;
  kf::Engine& engine = *s.engine;
  if (opts.frames >= 0 && s.n >= opts.frames) return false;
  if (s.ph.beforeEvents) s.ph.beforeEvents(engine, s.n);
  platform.pollEvents(engine);
  float dt = platform.frameTime();
  if (s.recorder) s.recorder->beforeFrame(engine, dt);
  engine.frame(dt);
  if (s.recorder) {
    s.recorder->afterFrame(engine);
    if (!s.recorder->ok() && !s.recordFailed) {
      // The game plays on; the player is told, here and in the F1 help.
      s.recordFailed = true;
      std::fprintf(stderr, "kettlefern: the recording stopped: %s\n", s.recorder->error().c_str());
      platform.setRecording(opts.record, true);
    }
  }
  if (engine.quitRequested()) return false;
  if (!opts.headless) platform.present(engine.drawList());
  ++s.n;
  return true;
}

int Program::finish() {
  State& s = *s_;
  const Options& opts = s.opts;
  kf::SdlPlatform& platform = *s.platform;
  kf::Engine& engine = *s.engine;
  // The window's size for the next start (its full screen was kept as it changed).
  if (s.playerWindow && opts.record.empty()) {
    const kf::Vec2 kept = platform.windowedSize();
    if (kept.x >= kMinKeptWidth && kept.y >= kMinKeptHeight)
      engine.prefs.set({{Keys::windowW, int(kept.x)}, {Keys::windowH, int(kept.y)}});
  }
  if (s.recorder) {
    s.recorder->finish(engine);
    if (!s.recorder->ok() && !s.recordFailed)
      std::fprintf(stderr, "kettlefern: the recording stopped: %s\n", s.recorder->error().c_str());
  }
  if (!opts.screenshotDir.empty() &&
      !platform.screenshot(engine.drawList(), opts.screenshotDir + "/last.png"))
    return 1;
  return 0;
}

int runProgram(int argc, char** argv, const ProgramHooks& hooks) {
  auto program = std::make_shared<Program>(hooks);
  if (int rc = program->start(argc, argv); rc != Program::kFramesFollow) return rc;
  // The frames own the run from here: where the platform calls each frame itself (a browser
  // page) this call may never return, and the run is taken apart after the last frame.
  kf::Platform& platform = program->platform();
  std::function<bool()> frame = [program] { return program->frame(); };
  std::function<int()> done = [program] { return program->finish(); };
  program.reset();
  return platform.runFrames(std::move(frame), std::move(done));
}
