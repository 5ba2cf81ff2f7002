// The level's cover: sprites laid over the whole view. They fade out as the level starts and fade
// back in once it is finished; when they are opaque the next scene loads. The fade counts physics
// steps, so it waits while the game is paused.
//
// The state moves with the alpha itself, not with each sprite, so a cover whose sprites are
// missing still fades (unseen) and still loads the next scene.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Render.h"

// One physics step of a cover's fade (`state` kFadingOut or kFadingIn moving `clr`'s alpha by
// `speed`, painted on `sr`); true in the step the fade-in ends, with `state` back to idle.
bool stepCoverFade(std::vector<kf::SpriteRenderer*>& sr, int& state, float speed, kf::Color& clr);

class levelEndBg : public kf::Behaviour {
 public:
  static constexpr int kIdle = 0, kFadingOut = 1, kFadingIn = 2, kOpaque = 3;

  std::vector<kf::SpriteRenderer*> sr;
  int state = kFadingOut;
  float speed = 0.016f;  // alpha per physics step
  kf::Color clr{1, 1, 1, 1};

  void fixedUpdate() override;
  // A fade-out still running ends at once (the cover clear): a panel that stops time over it
  // would otherwise freeze the level washed out behind it.
  void finishFadeOut();
};
