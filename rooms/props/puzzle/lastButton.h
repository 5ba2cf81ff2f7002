// A word on the screen that holds a door open for as long as a finger rests on it: the word swells
// and the door opens when the finger goes down; the door closes when the finger lifts or slides off
// the word, once either way.
#pragma once

#include "engine/core/Object.h"

class btnDo;

class lastButton : public kf::Behaviour {
 public:
  btnDo* door = nullptr;
  bool exit = false;  // the finger slid off the word

  void onPointerDown(const kf::PointerHit&) override;
  void onPointerExit(const kf::PointerHit&) override;
  void onPointerUp(const kf::PointerHit&) override;

 private:
  void release();
  btnDo* link();
  bool held_ = false;  // a finger went down on the word and has neither lifted nor slid off
  bool warned_ = false;
};
