/*
 * Each hook writes its own name to the debug log, ignores the hit it is given and keeps no state.
 */
#include "rooms/props/puzzle/ClickGOScr.h"

#include "engine/core/Log.h"

void ClickGOScr::onPointerDown(const kf::PointerHit&) {
  kf::log::debug("ClickGOScr: onPointerDown");
}
void ClickGOScr::onPointerDrag(const kf::PointerHit&) {
  kf::log::debug("ClickGOScr: onPointerDrag");
}
void ClickGOScr::onPointerUp(const kf::PointerHit&) { kf::log::debug("ClickGOScr: onPointerUp"); }

KF_REGISTER(ClickGOScr) {}
