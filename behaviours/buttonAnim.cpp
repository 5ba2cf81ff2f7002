/*
 * Steps two picture loops from one frame counter and gives press feedback. The start hook caches
 * the components that the update and the press handlers use. Those are checked for null before
 * use, so a missing image, word or button just drops its part.
 */
#include "behaviours/buttonAnim.h"

#include <cstddef>

void buttonAnim::start() {
  image = object->get<kf::UiImage>();
  button = object->get<kf::Button>();
  rt = object->rect();
  if (kf::Object* first = object->child(0)) {
    word = first->get<kf::UiImage>();
  } else {
    isText = false;
  }
}

void buttonAnim::update() {
  // With fps 8, eight updates return here and the ninth changes the picture.
  if (++cadr <= fps) return;
  cadr = 0;
  ++i;
  ++j;
  // The word frames run on their own cycle: a localised set may be shorter than the pictures.
  if (static_cast<std::size_t>(i) >= sprites.size()) i = 0;
  if (image && !sprites.empty()) image->sprite = sprites[static_cast<std::size_t>(i)];
  if (isText) {
    // Checked just before indexing, so a shorter list swapped in restarts at 0.
    if (static_cast<std::size_t>(j) >= text.size()) j = 0;
    if (word && !text.empty()) word->sprite = text[static_cast<std::size_t>(j)];
  }
}

void buttonAnim::Down() {
  object->setLocalScale({1.1f, 1.1f, 1});
  if (isText && word && button) word->color = button->pressedColor;
}

void buttonAnim::Up() {
  object->setLocalScale({1, 1, 1});
  if (isText && word && button) word->color = button->normalColor;
}

KF_REGISTER(buttonAnim) {
  c.field("fps", &buttonAnim::fps);
  c.field("sprites", &buttonAnim::sprites);
  c.field("text", &buttonAnim::text);
  c.field("cadr", &buttonAnim::cadr);
  c.field("i", &buttonAnim::i);
  c.field("j", &buttonAnim::j);
  c.field("isText", &buttonAnim::isText);
  c.op("Down", &buttonAnim::Down);
  c.op("Up", &buttonAnim::Up);
}
