#include "boot/mainScr.h"

#include <algorithm>

#include "core/Keys.h"
#include "core/MyConst.h"
#include "core/Settings.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"
#include "localisation/TextData.h"

void mainScr::awake() { boot(); }

void mainScr::boot() {
  kf::Engine& e = kf::Engine::get();

  // Only the language button writes "lang", and only a language the game has. Anything else
  // (never chosen, or a value the game cannot show) falls back to the system language, which is
  // not stored: the user's own choice must win once made, and only then.
  const int stored = readKey(Keys::lang, -1);
  if (stored >= 0 && stored < kf::languageCount()) {
    MyConst::lang = stored;
  } else {
    MyConst::lang = std::max(0, kf::languageIndex(e.device.systemLanguage().substr(0, 2)));
  }
  MyConst::sound = readKey(Keys::sound, 1);
  MyConst::music = readKey(Keys::music, 1);
  settings::load();

  LocScr::setLaguage(MyConst::lang);
  e.targetFrameRate = 60;
}

KF_REGISTER(mainScr) {}
