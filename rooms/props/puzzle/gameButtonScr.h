// Floor buttons and the links they drive. A gameButtonScr goes down while anything stands in the
// flat area just above it, a gameButtonScr2 while its two boxes touch; either way it sinks its cap,
// clicks and runs up to two links, and runs them back when it comes up again. Buttons work only
// from their chapter (`onIn`) on and keep their last state before it.
//
// The cap is the button's second child and sinks from 0.3 to 0.2 local units. Whatever lies in the
// button's own subtree (its cap first of all) never presses it, nor does a collider named "sensor"
// or an object listed in `miss`.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

class door2scr;

// What a button does: doId 1 opens (and closes back) the sliding door on the link's own object.
class btnDo : public kf::Behaviour {
 public:
  int doId = 0;

  void doStuff();
  void undoStuff();

 private:
  door2scr* door();
  bool warned_ = false;
};

class gameButtonScr : public kf::Behaviour {
 public:
  bool isPressed = false;
  bool flag = false;  // something stood in the press area in the last physics step
  int onIn = 0;       // works only from this chapter on
  std::vector<kf::Object*> miss;
  btnDo* stuff = nullptr;
  btnDo* stuff2 = nullptr;
  kf::Object* btn_tr = nullptr;  // the cap
  int i = 0;
  kf::Vec3 pos;
  kf::Vec2 v1, v2;  // corners of the press area

  static constexpr float kCapUp = 0.3f;
  static constexpr float kCapDown = 0.2f;

  void awake() override;
  void start() override;
  void fixedUpdate() override;

  void Press();
  void Unpress();

  // Bookkeeping: a missing cap or link is logged once per button.
  bool capLogged = false;
  bool linkLogged = false;
};

class gameButtonScr2 : public kf::Behaviour {
 public:
  bool isPressed = false;
  bool flag = false;  // `go` touched `go2` in the last physics step
  int onIn = 0;
  std::vector<kf::Object*> miss;  // not read: the boxes decide
  btnDo* stuff = nullptr;
  btnDo* stuff2 = nullptr;
  kf::Object* btn_tr = nullptr;
  int i = 0;
  kf::Vec3 pos;
  kf::Vec2 v1, v2;  // worked out as for the floor button, never read
  kf::BoxCollider* go = nullptr;
  kf::BoxCollider* go2 = nullptr;

  void awake() override;
  void start() override;
  void fixedUpdate() override;

  void Press();
  void Unpress();

  bool capLogged = false;
  bool linkLogged = false;
  bool boxesLogged = false;
};
