#include "levels/levelPause.h"

#include "core/PanelSlide.h"
#include "core/SceneOps.h"
#include "engine/runtime/Engine.h"
#include "levels/levelClick.h"
#include "levels/levelEndBg.h"

namespace {
constexpr int kMenuScene = 0;
}  // namespace

void levelPause::onEnable() {
  isStart = true;
  setTimeScale(0);
  // Opened just after a restart: the cover's fade counts physics steps, which stop now.
  if (auto* cover = kf::Engine::get().findComponent<levelEndBg>(); kf::alive(cover))
    cover->finishFadeOut();
}

void levelPause::start() {
  isStart = true;
  if (kf::alive(pauseBlock)) {
    rt = pauseBlock->rect();
    // The height is read before update slides the panel, since the slides are measured from it.
    startPos = pauseBlock->localPosition().y;
  }
}

void levelPause::update() {
  if (!kf::alive(pauseBlock)) return;
  if (slidePanel(pauseBlock, startPos, kDrop, speed, isStart, isFinish)) {
    object->setActive(false);
    setTimeScale(1);
  }
}

void levelPause::resumeGame() {
  uiClick();
  // Going back up wins over a slide still coming down: with both the panel would stand still.
  isStart = false;
  isFinish = true;
}

void levelPause::clkMenu() {
  // The time scale belongs to the engine, not to the scene, so a zero left here would follow the
  // player into the menu.
  setTimeScale(1);
  uiClick();
  kf::Engine::get().loadScene(kMenuScene);
}

void levelPause::clkSound() { uiClick(); }
void levelPause::clkMusic() { uiClick(); }

KF_REGISTER(levelPause) {
  c.field("pauseBlock", &levelPause::pauseBlock);
  c.field("rt", &levelPause::rt);
  c.field("isStart", &levelPause::isStart);
  c.field("isFinish", &levelPause::isFinish);
  c.field("speed", &levelPause::speed).above(0, 10000);
  c.field("startPos", &levelPause::startPos);
  c.op("resumeGame", &levelPause::resumeGame);
  c.op("clkMenu", &levelPause::clkMenu);
  c.op("clkSound", &levelPause::clkSound);
  c.op("clkMusic", &levelPause::clkMusic);
}
