// The localised components share one rule: l remembers the language a component last applied, so
// the ones that have it touch their object only when the language really changed since.
#include "behaviours/buttonAnim.h"
#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"
#include "localisation/DesktopF1Text.h"
#include "localisation/LocButton.h"
#include "localisation/LocButton2.h"
#include "localisation/LocScr.h"
#include "localisation/LocText.h"
#include "localisation/LocUItext.h"
#include "localisation/UITextLoc.h"
#include "localisation/positionLoc.h"

namespace {
// The narrator's colour is static and outlives any scene object, so it is cleared along with the
// rest of the game state.
const GameStateReset kReset([] { LocText::narratorColor.reset(); });
}  // namespace

void LocText::start() {
  kf::TextMesh* mesh = object->get<kf::TextMesh>();
  if (!mesh) return;
  if (id >= 0) mesh->text = LocScr::getText(id);
  mesh->sortingOrder = layer;
  if (isMyText) {
    // With no narrator colour set, the mesh keeps the colour it has; the sizes below are fixed
    // either way.
    if (narratorColor) mesh->color = *narratorColor;
    mesh->characterSize = 0.2f;
    mesh->fontSize = 40;
  }
}

void DesktopF1Text::onEnable() {
  if (!MyConst::desktop) {
    object->setActive(false);
    return;
  }
  kf::UiText* ui = object->get<kf::UiText>();
  // The object's own text wins. Otherwise the first direct child that has one is taken; deeper
  // descendants are not searched.
  for (kf::Object* ch : object->children()) {
    if (ui) break;
    ui = ch->get<kf::UiText>();
  }
  if (ui) ui->text = LocScr::desktopF1;
}

void LocUItext::onEnable() {
  if (kf::UiText* ui = object->get<kf::UiText>()) ui->text = LocScr::getText(id);
}

void UITextLoc::onEnable() {
  if (MyConst::lang != 0 && MyConst::lang != 1) return;
  // Since l starts at 1, a first showing in language 1 returns here and the designed text stays.
  // In language 0 the entry is read and l becomes 0, so a later showing in language 1 reads the
  // table too.
  if (l == MyConst::lang) return;
  if (kf::UiText* ui = object->get<kf::UiText>()) ui->text = LocScr::getText(id);
  l = MyConst::lang;
}

void LocButton::onEnable() {
  // There are picture sets for languages 0 and 1 only; any other number leaves both the frames and
  // l as they were.
  if (MyConst::lang != 0 && MyConst::lang != 1) return;
  if (l == MyConst::lang) return;
  if (buttonAnim* anim = object->get<buttonAnim>()) anim->text = MyConst::lang == 1 ? rus : eng;
  l = MyConst::lang;
}

void LocButton2::onEnable() { refresh(); }

void LocButton2::refresh() {
  if (MyConst::lang != 0 && MyConst::lang != 1) return;
  // Makes repeated calls cheap: a second refresh() in the same language, or a showing right after
  // one, leaves the image alone.
  if (l == MyConst::lang) return;
  if (kf::UiImage* img = object->get<kf::UiImage>()) img->sprite = MyConst::lang == 1 ? rus : eng;
  l = MyConst::lang;
}

void positionLoc::onEnable() {
  // Pointers to the static places, so each showing uses the values of the latest language load. Id
  // 1 maps to index 0 and id 4 to index 3; any other id leaves the object where it is.
  const kf::Vec3* places[] = {&LocScr::v1, &LocScr::v2, &LocScr::v3, &LocScr::v4};
  if (id >= 1 && id <= 4) object->setLocalPosition(*places[id - 1]);
}

KF_REGISTER(LocText) {
  c.field("id", &LocText::id);
  c.field("layer", &LocText::layer);
  c.field("isMyText", &LocText::isMyText);
}

KF_REGISTER(LocUItext) { c.field("id", &LocUItext::id); }

KF_REGISTER(DesktopF1Text) {}

KF_REGISTER(UITextLoc) {
  c.field("id", &UITextLoc::id);
  c.field("l", &UITextLoc::l);
}

KF_REGISTER(LocButton) {
  c.field("rus", &LocButton::rus);
  c.field("eng", &LocButton::eng);
  c.field("l", &LocButton::l);
}

KF_REGISTER(LocButton2) {
  c.field("rus", &LocButton2::rus);
  c.field("eng", &LocButton2::eng);
  c.field("l", &LocButton2::l);
  c.op("refresh", &LocButton2::refresh);
}

KF_REGISTER(positionLoc) { c.field("id", &positionLoc::id); }
