// A button drawn as a loop of pictures, with an optional word picture on its first child that
// cycles on its own (the word frames may be swapped by LocButton at any time).
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

class buttonAnim : public kf::Behaviour {
 public:
  int fps = 8;  // frames shown per picture, minus one
  std::vector<kf::Sprite> sprites;
  std::vector<kf::Sprite> text;  // word frames
  int cadr = 0, i = 0, j = 0;
  bool isText = true;  // cleared when the object has no child to show the words on

  kf::UiImage* image = nullptr;
  kf::UiImage* word = nullptr;
  kf::Button* button = nullptr;
  kf::RectTransform* rt = nullptr;

  void start() override;
  void update() override;
  void Down();  // pointer down on the control
  void Up();
};
