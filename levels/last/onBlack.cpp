/*
 * Two timer chains run side by side, goLag with enab and goLags with enabs. Each hides its entry,
 * shows it 0.1 second later and counts down; at zero it draws a new entry and a new count, then
 * rests. They meet only in `i` and `ii`, which each reads to stay off the other's entry. Disabling
 * ends both.
 */
#include "levels/last/onBlack.h"

#include "engine/runtime/Engine.h"
#include "levels/last/lastLevelScr.h"

namespace {
kf::Device& device() { return kf::Engine::get().device; }
// A whole number from lo to hi, both included.
int between(int lo, int hi) { return device().range(lo, hi + 1); }
float random01() { return device().value(); }
}  // namespace

// Draws until the number differs, so with a single entry to pick, equal to `other`, it would never
// return.
int onBlack::drawApart(int other) const {
  int n;
  do n = between(0, pickable() - 1);
  while (n == other);
  return n;
}

void onBlack::setLag(int index, bool on) {
  if (index >= 0 && index < int(lags.size()) && kf::alive(lags[size_t(index)]))
    lags[size_t(index)]->setActive(on);
}

void onBlack::onEnable() {
  if (anmtr) anmtr->setEnabled(false);
  if (kf::alive(go1)) go1->setActive(true);
  if (kf::alive(go2)) go2->setActive(true);
  if (kf::alive(lls))
    if (auto* d = lls->get<lastLevelScr>()) d->endAnim();
  if (pickable() < 1) return;
  i = between(0, pickable() - 1);
  // A count of 0 skips the blinks: the first call goes straight to a new draw and a rest.
  t = between(0, 6);
  invoke("goLag", random01() * 3);
  if (pickable() < 2) return;
  // The second keeps its entry unless the first took it.
  if (ii == i || ii < 0 || ii >= pickable()) ii = drawApart(i);
  tt = between(0, 6);
  invoke("goLags", random01() * 5);
}

void onBlack::onDisable() {
  // A blink cut short leaves nothing hidden.
  if (isInvoking("enab")) setLag(i, true);
  if (isInvoking("enabs")) setLag(ii, true);
  // A pending show call is the sign that an entry is hidden, so both are looked up before this
  // clears them.
  cancelInvoke();
}

// With `t` at 2 the entry goes off, on, off, on at 0.1-second beats, and the fifth beat finds 0
// and redraws.
void onBlack::goLag() {
  if (t > 0) {
    setLag(i, false);
    invoke("enab", 0.1f);
    return;
  }
  // With one entry to pick the glitch stays on it.
  if (pickable() >= 2) i = drawApart(ii);
  t = between(1, 4);
  invoke("goLag", random01() * 12 + 3);
}

void onBlack::enab() {
  setLag(i, true);
  t -= 1;
  invoke("goLag", 0.1f);
}

void onBlack::goLags() {
  if (tt > 0) {
    setLag(ii, false);
    invoke("enabs", 0.1f);
    return;
  }
  // No size test is needed, as onEnable starts this chain only with two or more to pick from.
  ii = drawApart(i);
  tt = between(1, 4);
  invoke("goLags", random01() * 12 + 3);
}

void onBlack::enabs() {
  setLag(ii, true);
  tt -= 1;
  invoke("goLags", 0.1f);
}

KF_REGISTER(onBlack) {
  c.field("go1", &onBlack::go1);
  c.field("go2", &onBlack::go2);
  c.field("lls", &onBlack::lls);
  c.field("anmtr", &onBlack::anmtr);
  c.field("lags", &onBlack::lags);
  c.field("inLag", &onBlack::inLag);
  c.field("flag", &onBlack::flag);
  c.field("i", &onBlack::i);
  c.field("t", &onBlack::t);
  c.field("ii", &onBlack::ii);
  c.field("tt", &onBlack::tt);
  c.op("goLag", &onBlack::goLag);
  c.op("enab", &onBlack::enab);
  c.op("goLags", &onBlack::goLags);
  c.op("enabs", &onBlack::enabs);
}
