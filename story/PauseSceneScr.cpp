#include "story/PauseSceneScr.h"

#include "core/PanelSlide.h"
#include "core/SceneOps.h"
#include "engine/runtime/Engine.h"
#include "story/RoomUI.h"
#include "story/roomScr.h"

namespace {

constexpr int kMenuScene = 0;
void click() { roomScr::sound(Sfx::Click); }

}  // namespace

void PauseSceneScr::awake() { instance = this; }

void PauseSceneScr::onDestroy() {
  if (instance == this) instance = nullptr;
}

void PauseSceneScr::onEnable() {
  isStart = true;
  setTimeScale(0);
}

void PauseSceneScr::start() {
  isStart = true;
  if (kf::alive(pauseBlock)) {
    rt = pauseBlock->rect();
    startPos = pauseBlock->localPosition().y;
  }
}

void PauseSceneScr::update() {
  if (!kf::alive(pauseBlock)) return;
  if (slidePanel(pauseBlock, startPos, kDrop, speed, isStart, isFinish)) {
    object->setActive(false);
    // The help window stopped time too; it gives it back when it closes.
    if (!kf::alive(RoomUI::instance) || !RoomUI::instance->helpOpen()) setTimeScale(1);
  }
}

void PauseSceneScr::resumeGame() {
  click();
  // Going back up wins over a slide that has not finished coming down; with both running the
  // panel would stand still halfway and the game would stay stopped.
  isStart = false;
  isFinish = true;
}

void PauseSceneScr::clkMenu() {
  setTimeScale(1);
  click();
  if (RoomUI::instance) RoomUI::instance->clear();
  RoomUI::block = false;
  RoomUI::block_r = false;
  kf::Engine::get().loadScene(kMenuScene);
}

void PauseSceneScr::clkSound() { click(); }
void PauseSceneScr::clkMusic() { click(); }

KF_REGISTER(PauseSceneScr) {
  c.field("pauseBlock", &PauseSceneScr::pauseBlock);
  c.field("rt", &PauseSceneScr::rt);
  c.field("isStart", &PauseSceneScr::isStart);
  c.field("isFinish", &PauseSceneScr::isFinish);
  c.field("speed", &PauseSceneScr::speed);
  c.field("startPos", &PauseSceneScr::startPos);
  c.staticField("instance", &PauseSceneScr::instance);
  c.op("resumeGame", &PauseSceneScr::resumeGame);
  c.op("clkMenu", &PauseSceneScr::clkMenu);
  c.op("clkSound", &PauseSceneScr::clkSound);
  c.op("clkMusic", &PauseSceneScr::clkMusic);
}
