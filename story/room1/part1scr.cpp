/*
 * Plays the opening from a black screen to the first chapter. Enabling it shows the black, takes
 * away the platforms and the hero's gravity, and asks for nextText two seconds later, which brings
 * up the word. After that it waits: touchThis sets isStart, and update thins the black frame by
 * frame until didProgress moves the director on.
 */
#include "story/room1/part1scr.h"

#include "localisation/LocScr.h"
#include "story/room1/partCore.h"
#include "story/room1/room1Scr.h"
#include "story/roomScr.h"

void part1scr::awake() {
  instance = this;
  if (black) sr = black->get<kf::SpriteRenderer>();
}

void part1scr::onDestroy() {
  if (instance == this) instance = nullptr;
}

void part1scr::onEnable() {
  room1::caption(99);
  invoke("nextText", 2);
  if (text) {
    if (auto* word = text->get<kf::TextMesh>()) word->sortingOrder = 50;
    text->setPosition(LocScr::startPos);
  }
  if (black) black->setActive(true);
  room1::padMode(0);
  if (kf::alive(room1Scr::instance) && kf::alive(room1Scr::instance->plats))
    room1Scr::instance->plats->setActive(false);
  // The platforms are off, so without this the hero would drop out of the room behind the black.
  room1::heroGravity(0);
}

void part1scr::nextText() {
  room1::caption(1);
  if (!text) return;
  text->setActive(true);
  if (auto* word = text->get<kf::TextMesh>()) word->text = LocScr::getText(0);
}

// Counted in frames, like every fade of the game.
void part1scr::update() {
  if (!isStart) return;
  alp -= kFadeStep;
  // Fifty steps of 0.02 leave a float a hair above 0: that is the end of the fade too.
  if (alp > kFadeStep / 2) {
    if (sr) sr->color = kf::Color(0, 0, 0, alp);
    return;
  }
  // Cleared before the hand-over, so didProgress runs once per fade.
  isStart = false;
  if (black) black->setActive(false);
  if (kf::alive(roomScr::instance)) roomScr::instance->didProgress();
}

KF_REGISTER(part1scr) {
  c.field("black", &part1scr::black);
  c.field("text", &part1scr::text);
  c.field("sr", &part1scr::sr);
  c.field("isStart", &part1scr::isStart);
  c.field("alp", &part1scr::alp);
  c.staticField("instance", &part1scr::instance);
  c.op("nextText", &part1scr::nextText);
}
