#include "story/roomScr.h"

#include <algorithm>
#include <cmath>

#include "core/GameState.h"
#include "core/Keys.h"
#include "core/MyConst.h"
#include "core/Sound.h"
#include "engine/core/Log.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"
#include "localisation/LocText.h"
#include "story/PlayerScr.h"
#include "story/RoomUI.h"
#include "story/Stage.h"
#include "story/girlScr.h"
#include "story/roomCamera.h"

using kf::Vec3;

namespace {

// The initial values of roomScr.h's statics; `instance` follows the director's own lifetime.
const GameStateReset kReset([] {
  roomScr::progress = 0;
  roomScr::roomIdx = roomScr::roomIdy = roomScr::nowRoom = 0;
  roomScr::isAuto = roomScr::isBoy = true;
  roomScr::isSwitch = false;
});

float sqrDist(Vec3 a, Vec3 b) { return (a - b).sqrLength(); }

// Cells are 16 wide (0.0625 is 1/16), and adding 8 puts the origin on a cell's left edge: x -8
// gives 0 and x 8 gives 1 before minRoud.
int columnOf(float x) { return MyConst::minRoud((x + 8) * 0.0625f); }
// The same for rows of 10.5: y -5.25 gives 0 and y 5.25 gives 1.
int rowOf(float y) { return MyConst::minRoud((y + 5.25f) / 10.5f); }

float deltaTime() { return kf::Engine::get().time.deltaTime; }

}  // namespace

void roomScr::awake() {
  LocScr::setLaguage(MyConst::lang);
  instance = this;
  LocText::narratorColor = myTextColor;
  // Statics outlive the scene, so a second visit would otherwise begin with the last one's column
  // and character.
  roomIdx = 0;
  isAuto = true;
  isBoy = true;
  isSwitch = false;
  MyConst::init();
  progress = readKey(Keys::progress);
  // A startLevel of 0 or more overrides the saved chapter; the store is not changed here.
  if (startLevel >= 0) progress = startLevel;
  if (MyConst::music == 0 && kf::alive(music)) music->stop();
}

void roomScr::start() {
  if (PlayerScr::instance) pl_tr = PlayerScr::instance->body.tr;
  if (roomCamera::instance) cam_tr = roomCamera::instance->tr;
  // The time scale belongs to the engine, so a pause from before this scene could carry over.
  kf::Engine::get().time.timeScale = 1;
  // A source that starts by itself may have come up after our creation.
  if (MyConst::music == 0 && kf::alive(music)) music->stop();

  // If isStart is already set, the level is not loaded.
  if (!isStart) loadlLevel(progress);
  isStart = true;

  if (progress >= 7 && progress <= 14 && kf::alive(pl_tr) && kf::alive(cam_tr)) {
    // Puts the camera in place at once by the same formula as lateUpdate: one unit ahead of the
    // hero, but not left of -32. A hero at -20 gives -19, one at -40 gives -32.
    camVec.x = std::max(pl_tr->position().x + 1, -32.0f);
    camVec.y = 10.5f;
    cam_tr->setPosition(Vec3(camVec.x, 10.5f, camVec.z));
  }
  if (progress >= 20 && progress <= 27) {
    if (RoomUI* ui = kf::alive(RoomUI::instance) ? RoomUI::instance : nullptr) {
      if (kf::alive(ui->b_change)) ui->b_change->setActive(true);
      if (kf::alive(ui->b_restart)) ui->b_restart->setActive(true);
    }
  }
}

void roomScr::update() {
  if (kf::Engine::get().input.keyPressed("escape")) kf::Engine::get().loadScene(0);
}

void roomScr::onDestroy() {
  // A director that has been replaced must not clear its successor's instance or narrator colour.
  if (instance != this) return;
  instance = nullptr;
  LocText::narratorColor.reset();
}

void roomScr::sound(Sfx id) {
  if (kf::alive(instance)) instance->playSound(id);
}

void roomScr::stopStone() {
  if (kf::alive(instance)) instance->stopSound0();
}

void roomScr::playSound(int soundId) {
  if (!soundOn()) return;
  switch (Sfx(soundId)) {
    case Sfx::Start:
    case Sfx::Button:
      playIfSoundOn(sButton);
      break;
    case Sfx::Boom:
      // Stopped first, so that a second boom begins again instead of being lost in the one still
      // sounding.
      if (kf::alive(sBoom)) sBoom->stop();
      playIfSoundOn(sBoom);
      break;
    case Sfx::Alarm:
      playIfSoundOn(sAlarm);
      playIfSoundOn(sRain);
      break;
    case Sfx::Click:
      playIfSoundOn(sClick);
      break;
    case Sfx::Key:
      playIfSoundOn(sKey);
      break;
    case Sfx::Door:
      playIfSoundOn(sDoor);
      break;
    case Sfx::Die:
      playIfSoundOn(sDie);
      break;
    case Sfx::Stone:
      // Left alone while it plays, so repeated requests do not restart it; stopStone ends it.
      if (kf::alive(sStone) && !sStone->isPlaying()) sStone->play();
      break;
    case Sfx::Crack:
      playIfSoundOn(sKeyAndStone);
      break;
    case Sfx::None:
    default:
      break;
  }
}

void roomScr::stopSound(int soundId) {
  if (soundId == 0) stopSound0();
}

void roomScr::stopSound0() {
  if (kf::alive(sStone)) sStone->stop();
}

void roomScr::plus() {
  ++progress;
  writeKey(Keys::progress, progress);
  kf::log::debug("story chapter " + std::to_string(progress) + " saved");
}

void roomScr::plus(int prog) {
  progress = prog;
  writeKey(Keys::progress, progress);
  kf::log::debug("story chapter " + std::to_string(progress) + " saved");
  if (prog == 15) {
    activateFloor(2);
    if (PlayerScr::instance) PlayerScr::instance->Set(66, 19);
    isAuto = false;
    if (roomCamera::instance)
      roomCamera::instance->moveToId2(roomCamera::kRoom5X, roomCamera::kRoom5Y);
  } else if (prog == 6) {
    activateFloor(1);
    // Room 3 opens, and with it the shaft of its lift through room 4's first floor.
    if (Stage* room4 = stages::need(StageId::Room4, prog)) room4->jumpedTo(prog);
  }
}

void roomScr::didProgress() {
  auto part = [this](int i) -> kf::Object* {
    return i >= 0 && i < int(parts.size()) && kf::alive(parts[i]) ? parts[i] : nullptr;
  };
  // The old object goes off before the number changes and the new one comes on after, so its
  // onEnable already finds the new chapter. An index outside parts, or a dead entry, is skipped,
  // but the chapter still advances.
  if (auto* p = part(progress)) p->setActive(false);
  plus();
  if (auto* p = part(progress)) p->setActive(true);
}

void roomScr::SetCam(float x, float y) {
  camVec.x = x;
  camVec.y = y;
  if (roomCamera::instance) roomCamera::instance->Set(x, y);
}

void roomScr::SetMusicVolume(float new_volume, bool f_smooth) {
  if (!kf::alive(music)) return;
  if (!f_smooth) {
    music->setVolume(new_volume);
    return;
  }
  // One ramp at a time: a second call takes over from wherever the first one got to.
  stopRoutines();
  // The routine outlasts this call, so it holds its own pointer to the source and checks it at
  // each step.
  kf::AudioSource* src = music;
  startRoutine([src, new_volume] {
    if (!kf::alive(src) || src->volume == new_volume) return false;
    // This is 0.1 per second: going from 0.07 to 0.15 takes 0.8 seconds. moveTowards ends exactly
    // on the target, which is what the equality above waits for.
    float step = 0.1f * deltaTime();
    src->setVolume(kf::moveTowards(src->volume, new_volume, step));
    return true;
  });
}

void roomScr::switchPlayer() {
  // Tells followCharacter to glide over to the other character instead of jumping there.
  isSwitch = true;
  if (isBoy) {
    if (PlayerScr::instance) PlayerScr::instance->goStop();
  } else {
    girlScr* g = kf::alive(girl) ? girl : girlScr::instance;
    if (g) g->goStop();
  }
  isBoy = !isBoy;
}

void roomScr::nowId(int x, int y) {
  // nowRoom changes for three cells of row 0; elsewhere it keeps the last room.
  if (y != 0) return;
  if (x == -2) nowRoom = 2;
  if (x == -1) nowRoom = 1;
  if (x == 0) nowRoom = 0;
}

void roomScr::activateFloor(size_t i) {
  if (auto* f = floor(i); kf::alive(f)) f->setActive(true);
}

// ---- the camera policy, after every frame's updates ----

void roomScr::lateUpdate() {
  roomCamera* cam = roomCamera::instance;
  if (!cam || !kf::alive(pl_tr)) return;
  // Where the camera keeps to a character this frame it says so below, so that a window draws
  // the two moving as one (Engine::drawAlong).
  kf::Engine::get().drawAlong(cam->tr, nullptr);
  if (!isAuto) {
    if (progress == 15 && !cam->isMove) {
      isAuto = true;
      if (auto* f = floor(1); kf::alive(f)) f->setActive(false);
    }
    return;
  }
  if (progress >= 0 && progress <= 6) {
    snapRooms(true);
  } else if (progress >= 7 && progress <= 13) {
    camVec.y = 10.5f;
    const float onHero = pl_tr->position().x + 1;
    camVec.x = std::max(onHero, -32.0f);
    cam->tr->setPosition(camVec);
    if (camVec.x == onHero) kf::Engine::get().drawAlong(cam->tr, pl_tr, true, false);
  } else if (progress == 14) {
    followSuperKey();
  } else if (progress >= 19 && progress <= 21) {
    followCharacter();
  } else if (progress >= 27) {
    kf::Object* house = floor(3);
    if (kf::alive(house) && house->activeInHierarchy()) return;
    snapRooms(false);
    keepHeroInView();
  }
}

// The way back has places to stand astride two screens (the foothold by chapter 27's wall, where
// chapter 28 begins): there the glide stops short of the screen's centre by as much of the hero
// as would be cut off, so he is always wholly in the picture. Away from the edges, and as soon as
// he walks on, the camera is back on the centre.
void roomScr::keepHeroInView() {
  roomCamera* cam = roomCamera::instance;
  const auto* sprite = pl_tr->get<kf::SpriteRenderer>();
  // Taken as an absolute value, since a mirrored sprite has a negative scale.
  const float half = sprite ? std::fabs(sprite->size.x * pl_tr->lossyScale().x) / 2 : 0;
  const float x = pl_tr->position().x;
  const float centre = 16.0f * columnOf(x);
  // These bounds keep both of his edges inside the view. With centre 0, a hero at 7.5, half 1 and
  // needWidth 8 they are 0.5 and 14.5, so the camera goes to 0.5 and its right edge, 8.5, meets
  // his.
  const float want = std::clamp(centre, x + half - cam->needWidth, x - half + cam->needWidth);
  // heroAstride_ lets one more pass through once he is clear of the edge: the one that glides back
  // to the centre.
  if (want == centre && !heroAstride_) return;
  heroAstride_ = want != centre;
  // During a glide its target is compared and not the moving position, so the same glide is not
  // started again every frame.
  const Vec3 aim = cam->isMove ? cam->vec : cam->tr->position();
  if (std::fabs(aim.x - want) > 1e-4f) cam->moveToId2(want, aim.y);
}

// Room by room: the camera glides to the hero's cell when he leaves the one on screen. Before the
// way back (clampFirst) it never goes right of column 5; on the way back the glide goes wherever
// the hero is and only the stored column is cut to 5.
void roomScr::snapRooms(bool clampFirst) {
  roomCamera* cam = roomCamera::instance;
  Vec3 p = pl_tr->position();
  int i = columnOf(p.x);
  if (i != roomIdx) {
    if (clampFirst) {
      // Beyond column 5 the stored column differs from i, so the glide to column 5 is asked for
      // again each frame.
      roomIdx = std::min(i, 5);
      cam->moveToId(roomIdx, roomIdy);
      nowId(roomIdx, roomIdy);
    } else {
      roomIdx = i;
      cam->moveToId(roomIdx, roomIdy);
      nowId(roomIdx, roomIdy);
      if (roomIdx > 5) roomIdx = 5;
    }
  }
  // The row comes second and its glide uses the column stored above, so a change of both ends in
  // one target: going from cell 0,0 to 1,1 aims first at (16, 0) and then at (16, 10.5).
  int j = rowOf(p.y);
  if (j != roomIdy) {
    roomIdy = j;
    cam->moveToId(roomIdx, roomIdy);
    nowId(roomIdx, roomIdy);
  }
}

void roomScr::followCharacter() {
  kf::Object* cam = roomCamera::instance->tr;
  girlScr* g = kf::alive(girl) ? girl : girlScr::instance;
  kf::Object* who = pl_tr;
  if (!isBoy && g && kf::alive(g->body.tr)) who = g->body.tr;
  if (isSwitch) {
    camVec.x = who->position().x + 1;
    cam->setPosition(kf::moveTowards(cam->position(), camVec, 15 * deltaTime()));
    if (sqrDist(cam->position(), camVec) < 1e-10f) isSwitch = false;
  } else {
    const float onWho = who->position().x + 1;
    camVec.x = std::max(onWho, -32.0f);
    cam->setPosition(camVec);
    if (camVec.x == onWho) kf::Engine::get().drawAlong(cam, who, true, false);
  }
}

// Chapter 14: the camera may follow the super key far to the right while it is steered, and comes
// back to the hero once room 4 has taken the key from the finger.
void roomScr::followSuperKey() {
  roomCamera* camera = roomCamera::instance;
  kf::Object* cam = camera->tr;
  camVec.y = 10.5f;
  Stage* room4 = stages::find(StageId::Room4);
  const Stage::KeyChase chase = room4 ? room4->chase() : Stage::KeyChase{};
  const int flag4 = chase.step;
  kf::Object* keyObj = chase.key;
  if (keyObj && keyObj->position().x > 73 && flag4 <= 1 && keyObj->localPosition().y > -5) {
    float kx = keyObj->position().x;
    if (kx > 135) {
      camVec.x = 140;
      cam->setPosition(kf::moveTowards(cam->position(), camVec, 0.05f));
    } else {
      float cx = cam->position().x;
      if (kx > cx + 5 && cx + 0.1f < 143.5f) camera->SetX(cx + 0.1f);
      cx = cam->position().x;
      if (kx < cx - 5) camera->SetX(cx - 0.1f);
    }
    return;
  }
  camVec.x = pl_tr->position().x + 1;
  if (flag4 == 2) {
    cam->setPosition(kf::moveTowards(cam->position(), camVec, 10 * deltaTime()));
    if (room4 && sqrDist(cam->position(), camVec) < 1e-10f) room4->chaseOver();
  } else {
    const float onHero = camVec.x;
    camVec.x = std::max(camVec.x, -32.0f);
    cam->setPosition(camVec);
    if (camVec.x == onHero) kf::Engine::get().drawAlong(cam, pl_tr, true, false);
  }
}

KF_REGISTER(roomScr) {
  c.field("startLevel", &roomScr::startLevel);
  c.field("girl", &roomScr::girl);
  c.field("floors", &roomScr::floors);
  c.field("parts", &roomScr::parts);
  c.field("isStart", &roomScr::isStart);
  c.field("myTextColor", &roomScr::myTextColor);
  c.field("music", &roomScr::music);
  c.field("pl_tr", &roomScr::pl_tr);
  c.field("cam_tr", &roomScr::cam_tr);
  c.field("camVec", &roomScr::camVec);
  c.field("sJump", &roomScr::sJump);
  c.field("sButton", &roomScr::sButton);
  c.field("sClick", &roomScr::sClick);
  c.field("sDie", &roomScr::sDie);
  c.field("sStone", &roomScr::sStone);
  c.field("sBoom", &roomScr::sBoom);
  c.field("sKey", &roomScr::sKey);
  c.field("sDoor", &roomScr::sDoor);
  c.field("sKeyAndStone", &roomScr::sKeyAndStone);
  c.field("sAlarm", &roomScr::sAlarm);
  c.field("sRain", &roomScr::sRain);
  c.staticField("progress", &roomScr::progress);
  c.staticField("instance", &roomScr::instance);
  c.staticField("roomIdx", &roomScr::roomIdx);
  c.staticField("roomIdy", &roomScr::roomIdy);
  c.staticField("nowRoom", &roomScr::nowRoom);
  c.staticField("isAuto", &roomScr::isAuto);
  c.staticField("isBoy", &roomScr::isBoy);
  c.staticField("isSwitch", &roomScr::isSwitch);
  // playSound and plus are overloaded, so the cast picks the member to register; both forms of
  // plus go under one name.
  c.op("playSound", static_cast<void (roomScr::*)(int)>(&roomScr::playSound));
  c.op("stopSound", &roomScr::stopSound);
  c.op("stopSound0", &roomScr::stopSound0);
  c.op("plus", static_cast<void (roomScr::*)()>(&roomScr::plus));
  c.op("plus", static_cast<void (roomScr::*)(int)>(&roomScr::plus));
  c.op("didProgress", &roomScr::didProgress);
  c.op("loadlLevel", &roomScr::loadlLevel);
  c.op("switchPlayer", &roomScr::switchPlayer);
}
