/*
 * Settles the button's id, then compares it with stored progress to unlock or lock the button each
 * time it is enabled; a press turns the id into a scene number.
 */
#include "levels/levelButton.h"

#include <charconv>

#include "core/Keys.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"

int levelButton::captionNumber(const std::string& text) {
  int n = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, n);
  // The whole text must be digits: "12" gives 12, while "12a", " 12" and "-3" give 0.
  if (ec != std::errc() || p != end || text.empty() || n < 0) return 0;
  return n;
}

void levelButton::takeIdFromCaption() {
  if (id != 0 || object->children().empty()) return;
  if (kf::UiText* t = object->children().front()->get<kf::UiText>()) id = captionNumber(t->text);
}

void levelButton::onEnable() {
  if (id == kBonusId) return;
  takeIdFromCaption();
  // With 3 stored, ids 1 to 3 are open and 4 is locked.
  const bool open = startsSomething(id) && readKey(Keys::level, 1) >= id;
  if (kf::Button* b = object->get<kf::Button>()) b->setInteractable(open);
  if (kf::alive(lockMark)) lockMark->setActive(!open);
}

void levelButton::start() { takeIdFromCaption(); }

void levelButton::clkLevel() {
  if (!startsSomething(id)) return;
  // Id 1 loads scene 3.
  kf::Engine::get().loadScene(id + 2);
}

KF_REGISTER(levelButton) {
  c.field("id", &levelButton::id).within(0, 1000);
  c.field("lockMark", &levelButton::lockMark);
  c.op("clkLevel", &levelButton::clkLevel);
}
