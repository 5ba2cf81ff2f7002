/*
 * Turns each press into a call of the GameScr method of the same name. The instance is looked up
 * at the moment of the press, so no pointer is kept here between scenes.
 */
#include "menu/shell/gameUIscr.h"

#include "menu/shell/GameScr.h"

namespace {
// F is a pointer to a GameScr member function without arguments.
template <class F>
void relay(F f) {
  if (kf::alive(GameScr::instance)) (GameScr::instance->*f)();
}
}  // namespace

void gameUIscr::clkLeft() { relay(&GameScr::clkLeft); }
void gameUIscr::clkRight() { relay(&GameScr::clkRight); }
void gameUIscr::clkUp() { relay(&GameScr::clkUp); }
void gameUIscr::clkStop() { relay(&GameScr::clkStop); }
void gameUIscr::clkKeyboard() { relay(&GameScr::clkKeyboard); }
void gameUIscr::clkPause() { relay(&GameScr::clkPause); }

KF_REGISTER(gameUIscr) {
  c.op("clkLeft", &gameUIscr::clkLeft);
  c.op("clkRight", &gameUIscr::clkRight);
  c.op("clkUp", &gameUIscr::clkUp);
  c.op("clkStop", &gameUIscr::clkStop);
  c.op("clkKeyboard", &gameUIscr::clkKeyboard);
  c.op("clkPause", &gameUIscr::clkPause);
  c.op("clkHelp", &gameUIscr::clkHelp);
}
