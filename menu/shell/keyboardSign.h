// A sign of a shell scene that asks for a word on the on-screen keyboard. It shows the word in
// the language shown now, hands the keyboard that word and the sign's text to type into, and once
// the word is typed turns `open` off (a gate in the hero's way). Its scene may run before the
// keyboard exists (GameScr makes it before its first frame), so the hand-over waits for it.
#pragma once

#include <string>

#include "engine/core/Object.h"

class keyboardSign : public kf::Behaviour {
 public:
  std::string eng, rus;         // the word to type
  kf::Object* typed = nullptr;  // the world-space text the keyboard types into
  kf::Object* open = nullptr;   // turned off once the word is typed
  bool handed = false;
  bool done = false;

  void start() override;
  void update() override;
  void onDestroy() override;

  const std::string& word() const;
};
