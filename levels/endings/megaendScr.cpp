#include "levels/endings/megaendScr.h"

#include "core/MyConst.h"
#include "core/StoreLink.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"

void megaendScr::silenceIfOff() {
  if (MyConst::music == 0 && kf::alive(music)) music->stop();
}

void megaendScr::awake() { silenceIfOff(); }

void megaendScr::start() {
  // Again here, after every creation hook: a source that plays on waking may wake after this.
  silenceIfOff();
  // The boot loads the table before any scene, so it is empty only where no boot ran (a scene
  // opened on its own by a tool). Then it gets the player's language, not a fixed one.
  if (LocScr::getText(0).empty()) LocScr::setLaguage(MyConst::lang);
  invoke("do1", 3);
  invoke("do2", 7);
  invoke("do3", 11);
  invoke("do4", 15);
  if (kf::alive(text)) text->sortingOrder = kCaptionOrder;
}

void megaendScr::show(const std::string& caption) {
  if (kf::alive(text)) text->text = caption;
}

void megaendScr::do1() { show(LocScr::getText(80)); }
void megaendScr::do2() { show(LocScr::getText(81)); }
void megaendScr::do3() { show(LocScr::getText(82)); }
void megaendScr::do4() { show(" "); }

void megaendScr::clickEnd() { kf::Engine::get().loadScene(0); }

void megaendScr::clickRate() { openStoreListing(); }

KF_REGISTER(megaendScr) {
  c.field("text", &megaendScr::text);
  c.field("music", &megaendScr::music);
  c.op("do1", &megaendScr::do1);
  c.op("do2", &megaendScr::do2);
  c.op("do3", &megaendScr::do3);
  c.op("do4", &megaendScr::do4);
  c.op("clickEnd", &megaendScr::clickEnd);
  c.op("clickRate", &megaendScr::clickRate);
}
