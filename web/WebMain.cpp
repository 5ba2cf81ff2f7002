// Kettlefern in a web page: the desktop program (app/Program.cpp) with the page's own
// arguments and words; the browser runs its frames (its animation frames, through the
// platform's runFrames), delivering the touches, keys, timers and sensors between them. What the
// page's script (web/page.js) learns from the browser reaches the game here: the device's tilt, the
// light sensor's brightness, the page hidden and shown (the phone's Home key), and links opened in
// a new tab.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <variant>
#include <vector>

#include "app/Program.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/playscript/PlayScript.h"
#include "engine/runtime/Engine.h"
#include "web/WebTexts.h"

namespace {

// Each frame tells the page (the first takes the loading cover away).
EM_JS(void, tellPageOfFrame, (), {
  if (Module.kfFrame) Module.kfFrame();
});

EM_JS(void, openInNewTab, (const char* url), {
  if (Module.kfOpen) Module.kfOpen(UTF8ToString(url));
});

// What page.js reported since the last frame.
struct FromPage {
  bool tiltNew = false;
  kf::Vec3 gravity;
  bool lightNew = false;
  float light = 0;
  int visible = -1;           // -1 no change, 0 hidden, 1 shown
  int width = 0, height = 0;  // the window's new size in CSS pixels, 0 none
} gPage;

kf::Engine* gEngine = nullptr;  // once the frames run

// The game's window (SDL numbers its windows from 1).
SDL_Window* gameWindow() {
  for (Uint32 id = 1; id < 16; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

}  // namespace

extern "C" {
// Gravity in g in the screen's frame (x right, y up, z out of the screen): (0, -1, 0) upright.
EMSCRIPTEN_KEEPALIVE void kf_web_gravity(float x, float y, float z) {
  gPage.tiltNew = true;
  gPage.gravity = {x, y, z};
}
// The screen's brightness, 0..255, as the light sensor suggests it.
EMSCRIPTEN_KEEPALIVE void kf_web_light(float level) {
  gPage.lightNew = true;
  gPage.light = std::clamp(level, 0.0f, 255.0f);
}
// The page hidden (0: the phone's Home key) or shown again (1).
EMSCRIPTEN_KEEPALIVE void kf_web_visible(int shown) { gPage.visible = shown ? 1 : 0; }
// A value as a play script's condition reads it (`scene`, `pref.progress`, `RoomUI.isU`), as
// text: what the page's tests look at. "?" and why when it cannot be read. The page's own
// devices are read by names of their own: `tilt.x`, `tilt.y`, `tilt.z` (the gravity the game
// holds, in g) and `brightness` (the screen's level the game holds, 0..255).
EMSCRIPTEN_KEEPALIVE const char* kf_web_query(const char* text) {
  static std::string out;
  if (!gEngine) return "?the game has not started";
  const std::string name = text;
  if (name == "tilt.x" || name == "tilt.y" || name == "tilt.z") {
    const kf::Vec3 g = gEngine->input.acceleration();
    return (out = std::to_string(name == "tilt.x" ? g.x : name == "tilt.y" ? g.y : g.z)).c_str();
  }
  if (name == "brightness") return (out = std::to_string(gEngine->device.brightness())).c_str();
  try {
    kf::ScriptValue v(text, "page");
    kf::Value value;
    std::string why;
    if (!v.read(*gEngine, value, why)) return (out = "?" + why).c_str();
    if (auto* d = std::get_if<double>(&value))
      out = std::to_string(*d);
    else if (auto* b = std::get_if<bool>(&value))
      out = *b ? "true" : "false";
    else if (auto* t = std::get_if<std::string>(&value))
      out = *t;
    else if (std::holds_alternative<kf::Object*>(value))
      out = "object";
    else
      out = "";
  } catch (const std::exception& e) {
    out = std::string("?") + e.what();
  }
  return out.c_str();
}
// The browser's window resized (turned, full screen): the game's window follows.
EMSCRIPTEN_KEEPALIVE void kf_web_resize(int width, int height) {
  gPage.width = width;
  gPage.height = height;
}
}

int main(int argc, char** argv) {
  // The content (with its fonts) and the save folder as the page packs and mounts them; what
  // the page's address adds (?lang=ru as --lang ru) comes after.
  std::vector<std::string> args = {argc > 0 ? argv[0] : "kettlefern", "--content", "/content",
                                   "--data-dir", "/save"};
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  std::vector<char*> argp;
  for (auto& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);
  ProgramHooks hooks;
  hooks.trickTexts = webTrickTexts();
  hooks.beforeEvents = [](kf::Engine& e, long n) {
    gEngine = &e;
    if (n == 0) e.device.urlOpener = [](const std::string& url) { openInNewTab(url.c_str()); };
    tellPageOfFrame();
    if (gPage.tiltNew) {
      gPage.tiltNew = false;
      kf::InputEvent ev;
      ev.kind = kf::InputEvent::Kind::Tilt;
      ev.tilt = gPage.gravity;
      e.input.push(ev);
    }
    if (gPage.lightNew) {
      gPage.lightNew = false;
      e.device.setBrightness(std::round(gPage.light));
    }
    if (gPage.width > 0 && gPage.height > 0) {
      if (SDL_Window* w = gameWindow()) SDL_SetWindowSize(w, gPage.width, gPage.height);
      gPage.width = gPage.height = 0;
    }
    if (gPage.visible >= 0) {
      kf::InputEvent ev;
      ev.kind = kf::InputEvent::Kind::Focus;
      ev.focused = gPage.visible == 1;
      gPage.visible = -1;
      e.input.push(ev);
    }
  };
  return runProgram(int(args.size()), argp.data(), hooks);
}
