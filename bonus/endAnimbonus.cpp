/*
 * Enabling the object schedules three timed steps, and the last hands over to the director through
 * isend, which its fixedUpdate reads.
 */
#include "bonus/endAnimbonus.h"

#include "bonus/bonusWorldScr.h"

void endAnimbonus::onEnable() {
  if (kf::alive(g1)) g1->setActive(false);
  // Looked up again at each enabling, replacing the scene's value; when null, do1 and do2 do
  // nothing.
  sr = kf::alive(g2) ? g2->get<kf::SpriteRenderer>() : nullptr;
  // All three delays count from here, not from one another, so the sequence needs t1 < t2 < t3.
  invoke("do1", t1);
  invoke("do2", t2);
  invoke("do3", t3);
}

void endAnimbonus::do1() {
  if (kf::alive(sr)) sr->flipX = true;
}

void endAnimbonus::do2() {
  if (kf::alive(sr)) sr->flipX = false;
}

void endAnimbonus::do3() {
  if (kf::alive(g1)) g1->setActive(true);
  if (kf::alive(g2)) g2->setActive(false);
  if (bonusWorldScr* w = bonusWorldScr::find()) w->isend = true;
}

KF_REGISTER(endAnimbonus) {
  c.field("g1", &endAnimbonus::g1);
  c.field("g2", &endAnimbonus::g2);
  c.field("t1", &endAnimbonus::t1).within(0, 3600);
  c.field("t2", &endAnimbonus::t2).within(0, 3600);
  c.field("t3", &endAnimbonus::t3).within(0, 3600);
  c.field("sr", &endAnimbonus::sr);
  c.op("do1", &endAnimbonus::do1);
  c.op("do2", &endAnimbonus::do2);
  c.op("do3", &endAnimbonus::do3);
}
