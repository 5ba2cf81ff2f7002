// A locked door: a character carrying a key opens it by bumping into it (the key is used up), or,
// for the door of room 4, the super key hits it. A door that moves the story on starts open once
// the story is past it.
#pragma once

#include "engine/core/Object.h"

class roomDoor : public kf::Behaviour {
 public:
  kf::Object* door1 = nullptr;  // closed (child 0)
  kf::Object* door2 = nullptr;  // open (child 1)
  bool isOpen = false;
  int doProgress = 0;  // not 0: opening jumps the story to this chapter
  int openOn = 0;      // not 0: starts open from this chapter on
  int spec = 0;        // 0 a character with a key opens it, 1 an object tagged "super"

  void awake() override;
  void onCollisionEnter(kf::Collider* other) override;

  void open();
  void close();
  void refresh();

 private:
  void show(bool opened);
};
