/*
 * Stops game time through the engine's time scale and sets it back to a fixed 1, not to an earlier
 * value. Both buttons only ask for a scene change and leave that to onDestroy.
 */
#include "menu/shell/PauseLayerScr.h"

#include "engine/runtime/Engine.h"

void PauseLayerScr::awake() {
  instance = this;
  engine().time.timeScale = 0;
}

void PauseLayerScr::onDestroy() {
  if (instance == this) instance = nullptr;
  engine().time.timeScale = 1;
}

void PauseLayerScr::clkResume() {
  // Two fingers on Continue in one frame close it once.
  const kf::Scene* s = object->scene();
  if (s && engine().sceneOpen(s->name)) engine().closeScene(s->name);
}

void PauseLayerScr::clkMenu() { engine().loadScene(kMenuScene); }

KF_REGISTER(PauseLayerScr) {
  c.staticField("instance", &PauseLayerScr::instance);
  c.op("clkResume", &PauseLayerScr::clkResume);
  c.op("clkMenu", &PauseLayerScr::clkMenu);
}
