/*
 * Polls the keyboard from update in two one-time steps: the hand-over, latched by `handed`, and
 * then the check for the finished word, latched by `done`.
 */
#include "menu/shell/keyboardSign.h"

#include "core/MyConst.h"
#include "engine/render/Render.h"
#include "menu/shell/KeyboardScene.h"

const std::string& keyboardSign::word() const { return MyConst::lang == 1 ? rus : eng; }

void keyboardSign::start() {
  if (auto* t = object->get<kf::TextMesh>()) t->text = word();
}

void keyboardSign::update() {
  KeyboardScene* k = KeyboardScene::instance;
  if (!kf::alive(k)) return;
  if (!handed) {
    handed = true;
    k->refresh();
    k->nowText = word();
    k->setText(typed);
  }
  // Comparing nowText as well keeps another sign's finished word from opening this one.
  if (!done && k->wordTyped() && k->nowText == word()) {
    done = true;
    if (kf::alive(open)) open->setActive(false);
  }
}

void keyboardSign::onDestroy() {
  KeyboardScene* k = KeyboardScene::instance;
  // The text is withdrawn only while it is still this sign's own.
  if (kf::alive(k) && typed && k->text == typed) k->setText(nullptr);
}

KF_REGISTER(keyboardSign) {
  c.field("eng", &keyboardSign::eng);
  c.field("rus", &keyboardSign::rus);
  c.field("typed", &keyboardSign::typed);
  c.field("open", &keyboardSign::open);
  c.field("handed", &keyboardSign::handed);
  c.field("done", &keyboardSign::done);
}
