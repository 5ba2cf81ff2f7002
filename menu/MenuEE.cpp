/*
 * Switches the lamp between dark and lit and picks, at each relighting, whether hero or banano
 * stands in it; Change() goes dark and books clkF, which relights through the same Clk1.
 */
#include "menu/MenuEE.h"

#include "core/SceneOps.h"
#include "engine/runtime/Engine.h"
#include "menu/beamScr.h"

namespace {
constexpr int kBananaAfter = 5;  // switches before the banana can show up
constexpr float kBananaChance = 0.06f;
constexpr float kBlackout = 0.4f;  // seconds of Change()'s blackout

}  // namespace

void MenuEE::Clk1(bool arg) {
  cancelInvoke();
  // Off and on both count: going dark first from 0, the third relight, at count 6, is the earliest
  // that can bring the banana.
  ++count;
  if (kf::alive(beams)) beams->Block(arg);
  setActive(shadow, !arg);
  setActive(light, !arg);
  if (arg) {
    setActive(hero, false);
    setActive(banano, false);
  } else if (count >= kBananaAfter && !arg1 && kf::Engine::get().device.value() < kBananaChance) {
    setActive(banano, true);
    setActive(hero, false);
  } else {
    setActive(hero, true);
  }
  arg1 = false;
}

void MenuEE::Change() {
  // Clk1 cancels pending calls, so the relight has to be booked after it.
  Clk1(true);
  invoke("clkF", kBlackout);
}

void MenuEE::clkF() {
  arg1 = true;
  Clk1(false);
}

KF_REGISTER(MenuEE) {
  c.field("beams", &MenuEE::beams);
  c.field("hero", &MenuEE::hero);
  c.field("shadow", &MenuEE::shadow);
  c.field("light", &MenuEE::light);
  c.field("banano", &MenuEE::banano);
  c.field("count", &MenuEE::count);
  c.field("arg1", &MenuEE::arg1);
  c.op("Clk1", &MenuEE::Clk1);
  c.op("Change", &MenuEE::Change);
  c.op("clkF", &MenuEE::clkF);
}
