/*
 * Writes the caption through a TextMesh cached in awake, at once or after a delay by way of `tft`;
 * without a mesh the writes are skipped.
 */
#include "rooms/room23/room2scr.h"

#include "localisation/LocScr.h"

void room2scr::awake() {
  // A living instance keeps its place, so a second one never takes over, and its onDestroy leaves
  // the pointer alone.
  if (!kf::alive(instance)) instance = this;
  if (text) tm = text->get<kf::TextMesh>();
}

void room2scr::start() {
  if (!tm) return;
  tm->sortingOrder = 8;
  tm->text = LocScr::getText(kCaption);
}

void room2scr::onDestroy() {
  if (instance == this) instance = nullptr;
}

void room2scr::setText(const std::string& str) {
  if (tm) tm->text = str;
}

void room2scr::setText(const std::string& str, float tt) {
  tft = str;
  // setText2 reads `tft` only when it runs, so a newer delayed text replaces one still waiting.
  invoke("setText2", tt);
}

void room2scr::setText2() { setText(tft); }

KF_REGISTER(room2scr) {
  c.field("text", &room2scr::text);
  c.field("tm", &room2scr::tm);
  c.field("tft", &room2scr::tft);
  c.custom(
      "caption",
      [](room2scr&, const nlohmann::json&, kf::RefContext&) {
        throw kf::ContentError("the caption is written by the room, not by the scene");
      },
      [](room2scr& r) { return kf::Value(r.caption()); });
  c.staticField("instance", &room2scr::instance);
  c.op("setText", static_cast<void (room2scr::*)(const std::string&)>(&room2scr::setText));
  c.op("setText2", &room2scr::setText2);
}
