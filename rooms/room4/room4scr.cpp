/*
 * Runs room 4 from the light puzzle of chapters 6 and 7 to the climb out of chapter 14. update()
 * compares the hero's position with each chapter's line and moves the director on, while layOut()
 * and beginChapter6() set the room up again when a chapter is laid out or jumped to. `isLight`
 * carries the light puzzle: -1 unmeasured, 0 too dark, 1 too bright, 3 passed. `flag4` carries the
 * chapter-14 chase and is also read by the reset service, which leaves the super key where it lies
 * once the flag is set.
 */
#include "rooms/room4/room4scr.h"

#include <algorithm>
#include <iterator>

#include "core/HostBridge.h"
#include "core/Keys.h"
#include "core/SceneOps.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"
#include "rooms/props/puzzle/gameButtonScr.h"
#include "rooms/props/puzzle/isTouch.h"
#include "rooms/room4/superKeyScr.h"
#include "story/PlayerScr.h"
#include "story/RoomUI.h"
#include "story/roomDoor.h"
#include "story/roomScr.h"

namespace {

constexpr kf::Color kWhite{1, 1, 1, 1};
constexpr kf::Color kBlack{0, 0, 0, 1};
constexpr int kText16TooDark = 16, kText17TooBright = 17, kText18Better = 18, kText19Key = 19,
              kText26DoubleJump = 26;
// What the captions of chapters 9 to 14 say (room4scr::captions, same order).
constexpr int kChapterCaptionText[] = {20, 21, 22, 23, 25, 24};
// captions[i] appears from chapter 9 + i on. The last two text ids are out of numerical order:
// chapter 13 shows 25 and chapter 14 shows 24.
constexpr int kFirstCaptionChapter = 9;

void paint(kf::Object* o, kf::Color c) {
  if (!kf::alive(o)) return;
  if (auto* s = o->get<kf::SpriteRenderer>()) s->color = c;
}

// measure() lowers the hero to 3 while the cover is up; unmeasure() and pass7() bring him back to
// 10.
void heroOrder(int order) {
  if (!kf::alive(PlayerScr::instance)) return;
  if (auto* s = PlayerScr::instance->object->get<kf::SpriteRenderer>()) s->sortingOrder = order;
}

float dt() { return kf::Engine::get().time.deltaTime; }

}  // namespace

kf::Object* room4scr::hero() const {
  return kf::alive(PlayerScr::instance) ? PlayerScr::instance->body.tr : nullptr;
}

void room4scr::awake() {
  instance = this;
  stages::add(StageId::Room4, this, this);
  if (kf::alive(text)) tm = text->get<kf::TextMesh>();
}

void room4scr::start() {
  const int p = roomScr::progress;
  if (p > 6) setActive(shadowGo, true);
  if (tm) tm->sortingOrder = 11;
  // The stored measurement is read but never resumed: the room always starts unmeasured, and a
  // start at chapter 7 measures again at once (the hero stands above the line).
  (void)readKey(Keys::isLight, -1);
  isLight = -1;
  if (kf::alive(isTouch_)) {
    isTouch_->setLocalPosition(LocScr::touchPos);
    isT = isTouch_->get<isTouch>();
  }
  superKeyScr* key = superKeyScr::instance;
  if (p == 6) beginChapter6();
  // The pad is locked from the start here; pass7() unlocks it, and its delayed doTwo() lets the
  // frozen key drop.
  if (p == 7) {
    if (key) key->freeze();
    RoomUI::block = true;
  }
  if (p == 8 && tm) tm->sortingOrder = 8;
  showCaptions(p);
}

void room4scr::onDestroy() {
  if (instance == this) instance = nullptr;
  stages::remove(StageId::Room4, this);
}

void room4scr::layOut(int chapter, Cell cell) {
  if (cell != Cell::Last) return;
  // Where the super key starts in chapters 8 to 14: in chapter 8 its hanging place until the light
  // puzzle is solved, so a key lost there comes back with a restart.
  static constexpr kf::Vec2 kKeyAt[] = {{-29, 13}, {-18, 12}, {-9, 13}, {8, 12},
                                        {22, 9},   {42, 9},   {61, 9}};
  if (chapter == 6) {
    beginChapter6();
    return;
  }
  if (chapter < 8 || chapter > 14) return;
  if (superKeyScr* k = superKeyScr::instance) {
    // The range check above keeps the index within the seven entries: chapter 10 reads entry 2,
    // (-9, 13).
    const kf::Vec2 at = kKeyAt[chapter - 8];
    k->Set(at.x, at.y);
    k->setVelocity({0, 0});
  }
  doTwo();
}

void room4scr::jumpedTo(int chapter) {
  if (chapter == 6) beginChapter6();
}

Stage::KeyChase room4scr::chase() const {
  return {superKeyScr::instance ? superKeyScr::instance->object : nullptr, flag4};
}

// Just the step from 2 to 3 is taken, so a call before the platform has gone changes nothing.
void room4scr::chaseOver() {
  if (flag4 == 2) flag4 = 3;
}

void room4scr::doit() { setActive(platf, true); }

// pass7() calls this by its name in a string, so a rename must be made there too.
void room4scr::doTwo() {
  if (superKeyScr::instance) superKeyScr::instance->drop();
  if (tm) tm->text = LocScr::getText(kText19Key);
}

void room4scr::Pass(int arg) {
  if (arg == 7) setActive(shadowGo, true);
}

void room4scr::caption(int textId, kf::Color c) {
  if (!tm) return;
  tm->text = LocScr::getText(textId);
  tm->color = c;
}

void room4scr::showCaptions(int chapter) {
  if (chapter == captionsFor_) return;  // asked every frame; only a new chapter changes them
  captionsFor_ = chapter;
  // The shorter of the two lists sets the limit, so a scene with fewer or more captions is not
  // read past its end.
  const size_t n = std::min(captions.size(), std::size(kChapterCaptionText));
  for (size_t i = 0; i < n; ++i) {
    kf::TextMesh* m = kf::alive(captions[i]) ? captions[i]->get<kf::TextMesh>() : nullptr;
    if (!m) continue;
    const bool reached = chapter >= kFirstCaptionChapter + int(i);
    // Skips a caption that is already as it should be: reached with text, or not reached and
    // empty. Going back from chapter 12 to 10 keeps captions 0 and 1 and clears 2 and 3.
    if (reached == !m->text.empty()) continue;
    m->text = reached ? LocScr::getText(kChapterCaptionText[i]) : std::string();
  }
}

void room4scr::beginChapter6() {
  // Room 3's lift rises into the platform's place; room 3 shows it again once the hero is up.
  setActive(platf, false);
  if (superKeyScr::instance) superKeyScr::instance->freeze();
  // Not measured yet in this run: whatever locked the pad before is over.
  unmeasure();
}

void room4scr::unmeasure() {
  // A passed puzzle stays passed, so going back to chapter 6 does not ask for the light again.
  if (isLight == 3) return;
  blacked = false;
  // Together with `blacked` this lets update() measure afresh once the hero is above 4.5.
  isLight = -1;
  setActive(black, false);
  heroOrder(10);
  if (tm) tm->text.clear();
  RoomUI::block = false;
}

void room4scr::measure(float light) {
  RoomUI::block = true;
  blacked = true;
  heroOrder(3);
  // A reading equal to `midLight` counts as dark. update() uses the same split, so the reading
  // just taken cannot pass the puzzle; the light has to change sides. With a middle of 10, a
  // reading of 10 needs more than 10, and one of 11 needs 10 or less.
  isLight = light > midLight ? 1 : 0;
  writeKey(Keys::isLight, isLight);
  setActive(black, true);
  const kf::Color cover = isLight == 1 ? kWhite : kBlack;
  paint(black, cover);
  paint(blackGrad, cover);
  paint(blackGrad2, cover);
  if (isLight == 0)
    caption(kText16TooDark, kWhite);
  else
    caption(kText17TooBright, kBlack);
}

void room4scr::pass7() {
  // State 3 ends the light checks in update(), so the story is moved on from here once.
  isLight = 3;
  setActive(black, false);
  blacked = true;
  writeKey(Keys::isLight, -1);
  if (kf::alive(roomScr::instance)) roomScr::instance->plus();
  heroOrder(10);
  caption(kText18Better, kWhite);
  RoomUI::block = false;
  // The praise stays up for a second before doTwo() replaces it with the key's caption.
  invoke("doTwo", 1);
  if (tm) tm->sortingOrder = 8;
}

// Keeps the super key near the hero by wrapping it round him, and starts the platform's rise.
// update() has checked the director before calling.
void room4scr::chapter10(float heroX) {
  xxx = heroX;
  superKeyScr* key = superKeyScr::instance;
  if (xxx > kWallFrom && xxx < kWallTo && key) {
    const kf::Vec3 k = key->object->position();
    if (k.x < xxx - 7) {
      // The key comes back 0.1 inside the opposite limit, so it is not wrapped again at once. With
      // the hero at -8, a key left of -15 reappears at 0.9, while the right limit is 1.
      vect = {xxx + 8.9f, 13, k.z};
      key->object->setPosition(vect);
      // A key put on the right must travel left, back towards the hero; one already moving left at
      // 1 or faster keeps its speed.
      if (key->velocity().x > -1) key->setVelocity({-4, 0});
    } else if (k.x > xxx + 9) {
      vect = {xxx - 6.9f, 13, k.z};
      key->object->setPosition(vect);
    }
    gameButtonScr* b = kf::alive(button) ? button->get<gameButtonScr>() : nullptr;
    if (!p10 && b && b->isPressed && kf::alive(plat2) && plat2->localPosition().y < kPlat2Up.y) {
      // Latched, so the stone sound starts once and the rise goes on in update() even if the
      // button comes up or the chapter changes.
      p10 = true;
      roomScr::sound(Sfx::Stone);
    }
  }
  if (heroX > -2) roomScr::instance->plus(11);
}

void room4scr::chapter14(float heroY) {
  if (btn2 && btn2->isPressed && flag4 == 0) {
    flag4 = 1;
    if (tm2) tm2->text = LocScr::getText(kText26DoubleJump);
  }
  // Follows in the same call as the step to 1, so the platform goes in the frame the button is
  // pressed.
  if (flag4 == 1) {
    flag4 = 2;
    setActive(plat3, false);
    roomScr::sound(Sfx::Stone);
    // The platform vanishes at once and has no arrival to end the grinding, so the director is
    // told to stop it after 0.6 seconds.
    roomScr::instance->invoke("stopSound0", 0.6f);
  }
  if (heroY > 18) {
    roomScr::instance->plus(15);
    setActive(newShadow, true);
  }
}

void room4scr::update() {
  // A restart or a chapter chosen in the menu may go back as well as on.
  showCaptions(roomScr::progress);
  kf::Object* h = hero();
  if (!h || !kf::alive(roomScr::instance)) return;
  const kf::Vec3 at = h->position();
  int p = roomScr::progress;

  if (p == 8 && at.x > -24) roomScr::instance->plus(9);
  // Progress is read again after each possible step, so a hero already further along can pass
  // several chapters in one frame.
  p = roomScr::progress;
  if (p == 9 && at.x > -11) roomScr::instance->plus(10);
  p = roomScr::progress;
  if (p == 10) chapter10(at.x);

  if (p10 && kf::alive(plat2)) {
    kf::Vec3 l = plat2->localPosition();
    plat2->setLocalPosition(kf::moveTowards(l, {kPlat2Up.x, kPlat2Up.y, l.z}, 3 * dt()));
    // The exact comparison holds because the last moveTowards step lands on the target itself.
    if (plat2->localPosition().y == kPlat2Up.y) {
      roomScr::stopStone();
      p10 = false;
    }
  }

  if (isT && kf::alive(door2)) {
    roomDoor* d = door2->get<roomDoor>();
    // `flag2` remembers the last finger state, so the door is told to open or close on a change
    // and not on every frame.
    if (isT->tch && !flag2) {
      flag2 = true;
      if (d) d->open();
      setActive(not_, true);
    } else if (!isT->tch && flag2) {
      flag2 = false;
      if (d) d->close();
      setActive(not_, false);
    }
  }

  p = roomScr::progress;
  if (p == 11 && at.x > 19) roomScr::instance->plus(12);
  p = roomScr::progress;
  if (p == 12) {
    if (at.x > 29) {
      // Between x 29 and 35 the right button stays blocked, and goStop() is called just once on
      // entering. Going back to 29 or passing 35 frees the button.
      if (!RoomUI::block_r) {
        RoomUI::block_r = true;
        if (PlayerScr::instance) PlayerScr::instance->goStop();
      }
    } else {
      RoomUI::block_r = false;
    }
    if (at.x > 35) {
      roomScr::instance->plus(13);
      RoomUI::block_r = false;
    }
  }
  p = roomScr::progress;
  // While `flag3` is set, the story waits in chapter 13 however far the hero goes.
  if (p == 13 && at.x > 58 && !flag3) roomScr::instance->plus(14);
  p = roomScr::progress;
  if (p == 14) chapter14(at.y);

  p = roomScr::progress;
  showCaptions(p);
  // Until the puzzle is passed, a measured room reads the sensor each frame and waits for the
  // light to cross `midLight`.
  if ((p == 6 || p == 7) && isLight != 3) {
    if (isLight == -1) {
      if (!blacked && at.y > 4.5f) {
        if (HostBridge::working()) {
          measure(HostBridge::light());
        } else {
          // Nothing the player does could change the reading: the puzzle lets him through.
          kf::log::warn("room 4: no working device bridge, the light puzzle is passed");
          HostBridge::light();
          pass7();
          setActive(shadowGo, true);
        }
      }
    } else if (isLight == 0) {
      if (HostBridge::light() > midLight) {
        pass7();
        setActive(shadowGo, true);
      }
    } else if (isLight == 1) {
      if (HostBridge::light() <= midLight) {
        pass7();
        setActive(shadowGo, true);
      }
    }
  }
}

KF_REGISTER(room4scr) {
  c.field("blacked", &room4scr::blacked);
  c.field("p10", &room4scr::p10);
  c.field("isLight", &room4scr::isLight);
  c.field("vect", &room4scr::vect);
  c.field("tm", &room4scr::tm);
  c.field("platf", &room4scr::platf);
  c.field("black", &room4scr::black);
  c.field("blackGrad", &room4scr::blackGrad);
  c.field("blackGrad2", &room4scr::blackGrad2);
  c.field("text", &room4scr::text);
  c.field("button", &room4scr::button);
  c.field("plat2", &room4scr::plat2);
  c.field("isTouch", &room4scr::isTouch_);
  c.field("door2", &room4scr::door2);
  c.field("plat3", &room4scr::plat3);
  // `not` is a reserved word in C++, hence the member's underscore; the scene keeps the plain
  // name.
  c.field("not", &room4scr::not_);
  c.field("shadowGo", &room4scr::shadowGo);
  c.field("tm2", &room4scr::tm2);
  c.field("btn2", &room4scr::btn2);
  c.field("isT", &room4scr::isT);
  c.field("flag2", &room4scr::flag2);
  c.field("flag3", &room4scr::flag3);
  c.field("flag4", &room4scr::flag4);
  c.field("newShadow", &room4scr::newShadow);
  c.field("midLight", &room4scr::midLight);
  c.field("xxx", &room4scr::xxx);
  c.field("captions", &room4scr::captions);
  // Scripts read what the main caption says now.
  c.custom(
      "caption",
      [](room4scr&, const nlohmann::json&, kf::RefContext&) {
        // The caption can be read but not loaded, so a scene that sets it is refused.
        throw kf::ContentError("the caption is written by the room, not by the scene");
      },
      [](room4scr& r) { return kf::Value(r.tm ? r.tm->text : std::string()); });
  c.staticField("instance", &room4scr::instance);
  c.op("doit", &room4scr::doit);
  c.op("doTwo", &room4scr::doTwo);
  c.op("pass7", &room4scr::pass7);
  c.op("Pass", &room4scr::Pass);
  c.op("beginChapter6", &room4scr::beginChapter6);
  c.op("unmeasure", &room4scr::unmeasure);
}
