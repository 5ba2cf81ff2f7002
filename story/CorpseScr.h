// The hero's corpse: a physical body left where he died, that the player may stand on. It stays
// until it falls out of the world or a room puts it away.
#pragma once

#include "engine/core/Object.h"

class CorpseScr : public kf::Behaviour {
 public:
  kf::Object* tr = nullptr;

  static inline CorpseScr* instance = nullptr;
  static inline bool isShow = false;   // the corpse is out
  static constexpr float kLost = -30;  // below this it has fallen out of the world

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onDestroy() override;
};
