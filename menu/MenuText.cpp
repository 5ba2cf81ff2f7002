/*
 * Picks rus for language 1 and eng otherwise, rewriting the label only when the language has
 * changed.
 */
#include "menu/MenuText.h"

#include "core/MyConst.h"
#include "engine/ui/Ui.h"

void MenuText::onEnable() { update(); }

void MenuText::update() {
  if (l == MyConst::lang) return;
  l = MyConst::lang;
  if (kf::UiText* t = object->get<kf::UiText>()) t->text = l == 1 ? rus : eng;
}

KF_REGISTER(MenuText) {
  c.field("eng", &MenuText::eng);
  c.field("rus", &MenuText::rus);
}
