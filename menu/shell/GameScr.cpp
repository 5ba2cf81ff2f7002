/*
 * Passes button presses on to the hero, the keyboard and the pause scene, and holds the hero at
 * the left edge. awake() publishes this controller and hooks the typed-word callback; start()
 * makes the keyboard if none is alive and takes the player. The movement and keyboard handlers
 * check their target first, so a press without one does nothing.
 */
#include "menu/shell/GameScr.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "menu/shell/KeyboardScene.h"
#include "story/PlayerScr.h"

void GameScr::awake() {
  instance = this;
  // The lambda captures nothing and looks the instance up when called, so it can outlast this
  // controller, as the keyboard does.
  KeyboardScene::onTyped = [] {
    if (kf::alive(GameScr::instance)) GameScr::instance->keyboardSignal();
  };
}

void GameScr::start() {
  kf::Engine& e = engine();
  if (!kf::alive(KeyboardScene::instance)) {
    if (kf::Object* t = e.findTemplate(kKeyboard))
      e.instantiate(t);
    else
      kf::log::error(std::string("GameScr: no template ") + kKeyboard);
  }
  player = PlayerScr::instance;
}

void GameScr::update() {
  if (!canGoBack && kf::alive(player) && player->body.tr) {
    kf::Object* tr = player->body.tr;
    const kf::Vec3 p = tr->position();
    // Only x is pulled back: from -8 he returns to -7.5, height and depth kept.
    if (p.x < kLeftEdge) tr->setPosition({kLeftEdge, p.y, p.z});
  }
  if (engine().input.keyPressed("escape")) engine().device.quit();
}

void GameScr::onDestroy() {
  // Another controller may hold the slot by now, and it must stay.
  if (instance == this) instance = nullptr;
  // The scene is passed so that the keyboard drops a text belonging to it.
  if (kf::alive(KeyboardScene::instance)) KeyboardScene::instance->putAway(object->scene());
}

void GameScr::clkLeft() {
  if (kf::alive(player)) player->goLeft();
}
void GameScr::clkRight() {
  if (kf::alive(player)) player->goRight();
}
void GameScr::clkUp() {
  if (kf::alive(player)) player->jump();
}
void GameScr::clkStop() {
  if (kf::alive(player)) player->goStop();
}

void GameScr::clkKeyboard() {
  if (kf::alive(KeyboardScene::instance)) KeyboardScene::instance->changeView();
}

void GameScr::clkPause() {
  kf::Engine& e = engine();
  if (!e.sceneOpen(kPauseScene)) e.loadSceneAdditive(kPauseScene);
}

void GameScr::keyboardSignal() { kf::log::debug("keyboard: the word is typed"); }

KF_REGISTER(GameScr) {
  c.field("canGoBack", &GameScr::canGoBack);
  c.field("player", &GameScr::player);
  c.staticField("instance", &GameScr::instance);
  c.op("clkLeft", &GameScr::clkLeft);
  c.op("clkRight", &GameScr::clkRight);
  c.op("clkUp", &GameScr::clkUp);
  c.op("clkStop", &GameScr::clkStop);
  c.op("clkKeyboard", &GameScr::clkKeyboard);
  c.op("clkHelp", &GameScr::clkHelp);
  c.op("clkPause", &GameScr::clkPause);
  c.op("keyboardSignal", &GameScr::keyboardSignal);
}
