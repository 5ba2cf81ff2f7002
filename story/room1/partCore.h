// The first room's chapters are chapter objects of the director: activating one runs that
// chapter's set-up, and the chapter's puzzle hands over to the next object when it is solved.
// partCore is what they share; the helpers below are the few things every chapter touches.
#pragma once

#include <string>

#include "engine/core/Object.h"

class partCore : public kf::Behaviour {
 public:
  kf::Vec3 vec;  // the background swipe keeps the pointer here
  int id = 0;    // the chapter this object stands for

  // The chapter object enabled last: the key tells it when it has been taken.
  static inline partCore* instance = nullptr;

  // Makes this the live chapter object and the director's chapter (the store already has it).
  void Inst();
  virtual void doOne();
  virtual void refresh() {}
  virtual void keySignal() {}

  void onDestroy() override;
};

// What the chapters of room 1 reach in the rest of the story scene; each is skipped while the
// behaviour it needs is missing.
namespace room1 {
void caption(int textId);
void captionLater(int textId, float seconds);
void heroGravity(float scale);
void padMode(int mode);
void music(float volume);  // the director's ramp
}  // namespace room1
