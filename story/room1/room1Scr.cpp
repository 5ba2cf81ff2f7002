/*
 * Writes the room's caption and, separately, ties a prop's visibility to a floor group. Both
 * setText overloads end in show: the immediate one directly, the delayed one by parking its text
 * in tft until setText2 fires. floorFollow shares nothing with the caption; it compares its target
 * with the group at the start and again in each late update.
 */
#include "story/room1/room1Scr.h"

#include "story/roomScr.h"

void room1Scr::awake() {
  if (!kf::alive(instance)) instance = this;
  if (text) tm = text->get<kf::TextMesh>();
}

void room1Scr::onEnable() {
  // Claims the static if its holder has died since awake.
  if (!kf::alive(instance)) instance = this;
}

void room1Scr::start() {
  if (tm) tm->sortingOrder = 8;
}

void room1Scr::onDestroy() {
  if (instance == this) instance = nullptr;
}

// A caption written now replaces one still waiting: a chapter solved quickly must not have its
// caption overwritten by the previous chapter's late line.
void room1Scr::setText(const std::string& str_for_text) {
  cancelInvoke("setText2");
  show(str_for_text);
}

void room1Scr::show(const std::string& str) {
  if (tm) tm->text = str;
}

void room1Scr::setText(const std::string& str_for_text, float tt) {
  // setText2 reads tft when it fires, so a second delayed caption replaces the text of the first.
  tft = str_for_text;
  invoke("setText2", tt);
}

void room1Scr::setText2() { show(tft); }

void floorFollow::start() { follow(); }
void floorFollow::lateUpdate() { follow(); }

void floorFollow::follow() {
  roomScr* director = roomScr::instance;
  if (!kf::alive(director) || !kf::alive(target)) return;
  // An index outside the list leaves the target as it is, while a dead group below counts as
  // hidden.
  if (floor < 0 || floor >= int(director->floors.size())) return;
  kf::Object* group = director->floors[size_t(floor)];
  bool on = kf::alive(group) && group->activeSelf();
  if (target->activeSelf() != on) target->setActive(on);
}

KF_REGISTER(room1Scr) {
  c.field("text", &room1Scr::text);
  c.field("tm", &room1Scr::tm);
  c.field("plats", &room1Scr::plats);
  c.field("tft", &room1Scr::tft);
  // Scripts read what the caption says now.
  c.custom(
      "caption",
      [](room1Scr&, const nlohmann::json&, kf::RefContext&) {
        throw kf::ContentError("the caption is written by the room, not by the scene");
      },
      [](room1Scr& r) { return kf::Value(r.caption()); });
  c.staticField("instance", &room1Scr::instance);
  c.op("setText", static_cast<void (room1Scr::*)(const std::string&)>(&room1Scr::setText));
  c.op("setText2", &room1Scr::setText2);
}

KF_REGISTER(floorFollow) {
  c.field("floor", &floorFollow::floor);
  c.field("target", &floorFollow::target);
}
