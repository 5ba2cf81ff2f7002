#include "core/mainScr.h"

#include "core/Keys.h"
#include "core/MyConst.h"
#include "core/Settings.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"

void mainScr::awake() { boot(); }

void mainScr::boot() {
  kf::Engine& e = kf::Engine::get();

  // Only the language button writes "lang", and only 0 or 1. Anything else (never chosen, or a
  // value the game cannot show) falls back to the system language, which is not stored: the user's
  // own choice must win once made, and only then.
  const int stored = readKey(Keys::lang, -1);
  if (stored == 0 || stored == 1) {
    MyConst::lang = stored;
  } else {
    MyConst::lang = e.device.systemLanguage().starts_with("ru") ? 1 : 0;
  }
  MyConst::sound = readKey(Keys::sound, 1);
  MyConst::music = readKey(Keys::music, 1);
  settings::load();

  LocScr::setLaguage(MyConst::lang);
  e.targetFrameRate = 60;
}

KF_REGISTER(mainScr) {}
