/*
 * Two frame counters run side by side in update, one redrawing the beams and the other moving the
 * light. Block freezes both.
 */
#include "menu/beamScr.h"

#include <cstddef>

#include "engine/runtime/Engine.h"

namespace {
void setBeam(const std::vector<kf::Object*>& beams, int n, bool on) {
  // Indexes outside the list are ignored, which also covers the initial zeros when there are no
  // beams.
  if (n < 0 || static_cast<std::size_t>(n) >= beams.size()) return;
  if (kf::alive(beams[static_cast<std::size_t>(n)]))
    beams[static_cast<std::size_t>(n)]->setActive(on);
}
}  // namespace

void beamScr::start() { co = static_cast<int>(beams.size()); }

void beamScr::update() {
  if (isBlock) return;
  ++cadr;
  ++cadr2;

  if (cadr > fps) {
    cadr = 0;
    // The old picks go dark before new ones are lit; otherwise a beam drawn twice running would be
    // switched off again.
    setBeam(beams, i, false);
    setBeam(beams, j, false);
    setBeam(beams, k, false);
    // A lamp without beams just keeps its light jittering.
    if (co > 0) {
      kf::Device& dev = kf::Engine::get().device;
      // The draws are independent, so two may coincide and fewer than three beams light up.
      i = dev.range(0, co);
      j = dev.range(0, co);
      k = dev.range(0, co);
      setBeam(beams, i, true);
      setBeam(beams, j, true);
      setBeam(beams, k, true);
    }
  }

  if (cadr2 > fps2) {
    cadr2 = 0;
    ++state;
    static constexpr float kLightX[] = {34, 36, 33, 38};
    // The state runs 1 to 4 here, giving x 34, 36, 33, 38, and then wraps to 0.
    if (state >= 1 && state <= 4 && kf::alive(light)) {
      light->setLocalPosition({kLightX[state - 1], 246, 0});
    }
    if (state >= 4) state = 0;
  }
}

void beamScr::Block(bool arg) {
  // Unblocking lights nothing itself; beams return at the next redraw.
  isBlock = arg;
  if (!arg) return;
  for (kf::Object* beam : beams) {
    if (kf::alive(beam)) beam->setActive(false);
  }
}

KF_REGISTER(beamScr) {
  c.field("fps", &beamScr::fps);
  c.field("fps2", &beamScr::fps2);
  c.field("beams", &beamScr::beams);
  c.field("light", &beamScr::light);
  c.field("cadr", &beamScr::cadr);
  c.field("cadr2", &beamScr::cadr2);
  c.field("i", &beamScr::i);
  c.field("j", &beamScr::j);
  c.field("k", &beamScr::k);
  c.field("state", &beamScr::state);
  c.field("co", &beamScr::co);
  c.field("isBlock", &beamScr::isBlock);
  c.op("Block", &beamScr::Block);
}
