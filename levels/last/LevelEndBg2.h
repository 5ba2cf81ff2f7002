// The last level's cover. It fades out as the level starts and in when the girl is gone, exactly
// as the other levels' cover does (levelEndBg), but once opaque it loads nothing: 5 seconds later
// it shows `post` (the way to try again). The fade counts physics steps and waits while paused.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Render.h"
#include "levels/levelEndBg.h"

class LevelEndBg2 : public kf::Behaviour {
 public:
  // The other cover's states, and its fade (stepCoverFade).
  static constexpr int kIdle = levelEndBg::kIdle, kFadingOut = levelEndBg::kFadingOut,
                       kFadingIn = levelEndBg::kFadingIn, kOpaque = levelEndBg::kOpaque;
  static constexpr float kPostDelay = 5;  // seconds

  std::vector<kf::SpriteRenderer*> sr;
  int state = kFadingOut;
  kf::Object* post = nullptr;
  float speed = 0.016f;  // alpha per physics step
  kf::Color clr{1, 1, 1, 1};

  void fixedUpdate() override;
  void actPost();
};
