// The ending after the last level (scene 12): three farewell captions one after another, at 3, 7
// and 11 seconds of game time, and a blank caption at 15. The captions are delayed calls of this
// behaviour, so leaving the scene earlier drops the rest with it. Its menu and rate buttons work
// from the first frame. Its farewell theme plays from the scene's start while music is on, and is
// stopped before it is heard when music is off.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/render/Render.h"

class megaendScr : public kf::Behaviour {
 public:
  kf::TextMesh* text = nullptr;      // the caption, in the world
  kf::AudioSource* music = nullptr;  // the farewell theme

  static constexpr int kCaptionOrder = 7;  // sorting order: over the scenery

  void awake() override;
  void start() override;

  void do1();  // text 80
  void do2();  // text 81
  void do3();  // text 82
  void do4();  // blank
  void clickEnd();
  void clickRate();

 private:
  void silenceIfOff();
  void show(const std::string& caption);
};
