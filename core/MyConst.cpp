#include "core/MyConst.h"

#include <cmath>

#include "core/GameState.h"
#include "engine/core/Reflect.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"

namespace {
// The initial values of MyConst.h.
const GameStateReset kReset([] {
  MyConst::SCR_W = MyConst::SCR_H = MyConst::GAME_H = MyConst::pX = MyConst::pY = 0;
  MyConst::GAME_W = 16;
  MyConst::lang = MyConst::sound = MyConst::music = 1;
  MyConst::musicVolume = MyConst::soundVolume = 100;
  MyConst::playingLevel = 1;
  MyConst::flag5_1 = MyConst::flag5_2 = MyConst::flag5_3 = MyConst::flag5_4 = false;
  MyConst::isKeyOn23 = 0;
  MyConst::mousePosition = {0, 0, 0};
});
}  // namespace

void MyConst::init() {
  // The part of the screen the world is drawn in: the screen, less the bars that a camera with a
  // widest shape leaves beside it, so that a pixel times pX is a world distance.
  kf::Engine& e = kf::Engine::get();
  const kf::Camera* cam = e.mainCamera();
  const kf::Rect view = cam ? cam->viewport() : kf::Rect{0, 0, e.screenSize().x, e.screenSize().y};
  SCR_W = view.w;
  SCR_H = view.h;
  GAME_H = GAME_W * SCR_H / SCR_W;
  pX = GAME_W / SCR_W;
  pY = GAME_H / SCR_H;
}

kf::Vec3 MyConst::mousePos() {
  kf::Engine& e = kf::Engine::get();
  if (kf::Camera* cam = e.mainCamera()) {
    const kf::Vec2 w = cam->screenToWorld(e.input.pointer());
    mousePosition = {w.x, w.y, 0};
  }
  return mousePosition;
}

bool MyConst::equal(float v1, float v2, float d) { return std::fabs(v1 - v2) < d; }

bool MyConst::equal(kf::Vec3 v1, kf::Vec3 v2, float d) { return dist(v1, v2) < d; }

float MyConst::dist(kf::Vec3 v1, kf::Vec3 v2) { return std::hypot(v1.x - v2.x, v1.y - v2.y); }

int MyConst::minRoud(float val) { return static_cast<int>(val > 0 ? val : val - 1); }

// Scripts read the settings and flags as MyConst.lang and so on. MyConst has no instances, so a
// stand-in component carries its name in the registry.
namespace {
struct MyConstNames : kf::Component {};

const bool kRegistered = [] {
  kf::ClassBuilder<MyConstNames> c(kf::detail::registerClass<MyConstNames>("MyConst"));
  c.staticField("SCR_W", &MyConst::SCR_W);
  c.staticField("SCR_H", &MyConst::SCR_H);
  c.staticField("GAME_W", &MyConst::GAME_W);
  c.staticField("GAME_H", &MyConst::GAME_H);
  c.staticField("pX", &MyConst::pX);
  c.staticField("pY", &MyConst::pY);
  c.staticField("lang", &MyConst::lang);
  c.staticField("sound", &MyConst::sound);
  c.staticField("music", &MyConst::music);
  c.staticField("musicVolume", &MyConst::musicVolume);
  c.staticField("soundVolume", &MyConst::soundVolume);
  c.staticField("desktop", &MyConst::desktop);
  c.staticField("playingLevel", &MyConst::playingLevel);
  c.staticField("flag5_1", &MyConst::flag5_1);
  c.staticField("flag5_2", &MyConst::flag5_2);
  c.staticField("flag5_3", &MyConst::flag5_3);
  c.staticField("flag5_4", &MyConst::flag5_4);
  c.staticField("isKeyOn23", &MyConst::isKeyOn23);
  return true;
}();
}  // namespace
