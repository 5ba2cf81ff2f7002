/*
 * One claim and one panel slot are shared by the whole game; each focus change uses the claim up.
 */
#include "core/AwayPause.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

void AwayPause::focusChanged(bool focused) {
  const bool claimed = claimed_;
  claimed_ = false;
  kf::Engine& e = kf::Engine::get();
  if (focused) {
    e.audio.setPaused(false);
    return;
  }
  if (claimed) return;
  kf::log::debug("focus lost: paused");
  e.audio.setPaused(true);
  if (owner_ && open_) open_();
}

void AwayPause::setPanel(const kf::Behaviour* owner, std::function<void()> open) {
  owner_ = owner;
  open_ = std::move(open);
}

void AwayPause::clearPanel(const kf::Behaviour* owner) {
  // An owner already replaced by a later setPanel must not remove the new owner's panel.
  if (owner_ != owner) return;
  owner_ = nullptr;
  open_ = nullptr;
}
