/*
 * Picks the title once in start; update then counts frames and works out the alpha from that
 * count. The object switches itself off when the title is empty or the fade is done.
 */
#include "levels/levelTitle.h"

#include <algorithm>

#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "levels/worldScr.h"
#include "localisation/LocScr.h"

const std::string& levelTitle::titleOf(int level) {
  static const std::string none;
  // Checked before the table is indexed, so start can pass 0 to get the empty title.
  if (level < 1 || level > worldScr::kLevels) return none;
  return LocScr::getText(kTitles[level - 1]);
}

void levelTitle::start() {
  if (!text) text = object->get<kf::UiText>();
  if (!kf::alive(text)) return;
  // The director set the level on its creation; a scene without one has no title.
  const std::string& title = worldScr::find() ? titleOf(MyConst::playingLevel) : titleOf(0);
  text->text = this->title = title;
  full_ = text->color.a;
  if (title.empty()) object->setActive(false);
}

void levelTitle::update() {
  if (!kf::alive(text)) return;
  ++frames;
  const int gone = frames - hold;
  // With hold 150 and fade 30, frame 150 still gives 1, frame 165 gives 0.5 and frame 180 gives 0.
  alpha = gone <= 0 ? 1 : std::max(0.0f, 1 - float(gone) / float(std::max(1, fade)));
  text->color.a = full_ * alpha;
  if (alpha <= 0) object->setActive(false);
}

KF_REGISTER(levelTitle) {
  c.field("text", &levelTitle::text);
  c.field("hold", &levelTitle::hold).within(0, 6000);
  c.field("fade", &levelTitle::fade).within(1, 600);
  c.field("title", &levelTitle::title);
  c.field("frames", &levelTitle::frames);
  c.field("alpha", &levelTitle::alpha);
}
