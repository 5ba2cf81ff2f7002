#include "story/RoomUI.h"

#include <algorithm>

#include "core/AwayPause.h"
#include "core/GameState.h"
#include "core/Keys.h"
#include "core/SceneOps.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"
#include "story/PlayerScr.h"
#include "story/Stage.h"
#include "story/girlScr.h"
#include "story/roomScr.h"

namespace {

constexpr int kStoryScene = 1;
constexpr int kHappyEndScene = 2;
constexpr int kLastChapter = 35;
constexpr int kHiddenSpotHelp = 36;

// A character in play: created and running on an active object. The girl's object sits in the
// scene from the start but stays off until the house brings her in; a command must not reach her
// before that, nor the hero while his object is off (between a death and the respawn).
bool live(const kf::Behaviour* b) { return kf::alive(b) && b->awoken && b->isActiveAndEnabled(); }

PlayerScr* hero() { return live(PlayerScr::instance) ? PlayerScr::instance : nullptr; }

girlScr* girl() {
  if (kf::alive(roomScr::instance) && live(roomScr::instance->girl)) return roomScr::instance->girl;
  return live(girlScr::instance) ? girlScr::instance : nullptr;
}

bool shown(const kf::Object* o) { return kf::alive(o) && o->activeSelf(); }

enum class Cmd { Left, Right, Stop, Jump };

// The hero and the girl take the same four commands.
template <class C>
void command(C* c, Cmd cmd) {
  if (!c) return;
  switch (cmd) {
    case Cmd::Left:
      c->goLeft();
      break;
    case Cmd::Right:
      c->goRight();
      break;
    case Cmd::Stop:
      c->goStop();
      break;
    case Cmd::Jump:
      c->goJump();
      break;
  }
}

void heroDo(Cmd cmd) { command(hero(), cmd); }
void girlDo(Cmd cmd) { command(girl(), cmd); }
// The character the switch button has chosen.
void controlled(Cmd cmd) {
  if (roomScr::isBoy)
    heroDo(cmd);
  else
    girlDo(cmd);
}

void stopBody(kf::Rigidbody* rb) {
  if (kf::alive(rb)) rb->setVelocity({0, 0});
}

}  // namespace

bool RoomUI::atHiddenSpot() {
  PlayerScr* p = hero();
  if (!p || roomScr::progress > 6) return false;
  kf::Vec3 pos = p->object->position();
  return pos.x > 83 && pos.y < -2.5f;
}

void RoomUI::awake() {
  instance = this;
  if (kf::alive(black)) blkImage = black->get<kf::UiImage>();
  if (kf::alive(b_change)) chImage = b_change->get<kf::UiImage>();
  AwayPause::setPanel(this, [this] { awayPause(); });
}

void RoomUI::onDestroy() {
  if (instance == this) instance = nullptr;
  AwayPause::clearPanel(this);
  // Leaving the story with help or pause open (Escape goes straight to the menu) must not carry
  // stopped time into the next scene.
  setTimeScale(1);
}

bool RoomUI::breakStep(int& count, int firstCrack, kf::Object* button, kf::Object* other1,
                       kf::Object* other2) {
  ++count;
  if (count < kPressesToBreak) {
    if (count % 3 == 0) {
      size_t i = size_t(firstCrack + count / 3 - 1);
      if (i < cracks.size()) setActive(cracks[i], true);
      roomScr::sound(Sfx::Crack);
    }
    return false;
  }
  setActive(button, false);
  roomScr::sound(Sfx::Crack);
  count = 0;
  if (!shown(other1) && !shown(other2))
    if (Stage* last = stages::need(StageId::Last, roomScr::progress)) last->padBroken();
  return true;
}

void RoomUI::clkLeft() {
  if (block) return;
  isL = true;
  if (lastestLevel) lint = lint < 2 ? lint + 1 : 0;
  const int p = roomScr::progress;
  if (p == 32 && breakStep(il, 0, b_left, b_right, b_up)) return;
  if (p == 26) {
    girlDo(Cmd::Left);
    return;
  }
  if (p == 23) {
    heroDo(Cmd::Left);
    girlDo(Cmd::Left);
    return;
  }
  // In the first rooms and at the last door, both arrows at once mean stand still.
  if ((p == 31 || p <= 7) && isR)
    clkStop();
  else
    controlled(Cmd::Left);
}

void RoomUI::clkRight() {
  if (block || block_r) return;
  isR = true;
  if (lastestLevel) lint = (lint == 2 || lint == 3) ? lint + 1 : 0;
  const int p = roomScr::progress;
  if (p == 31) {
    if (isL)
      clkStop();
    else
      controlled(Cmd::Right);
    return;
  }
  if (p == 26) {
    heroDo(Cmd::Right);
    return;
  }
  if (p == 23) {
    heroDo(Cmd::Right);
    girlDo(Cmd::Right);
    return;
  }
  if (p == 32 && breakStep(ir, 3, b_right, b_left, b_up)) return;
  if (p <= 7 && isL) {
    clkStop();
    return;
  }
  controlled(Cmd::Right);
}

void RoomUI::clkUp() {
  if (block) return;
  isU = true;
  if (lastestLevel) {
    if (lint == 4) {
      lint = 5;
    } else if (lint == 5) {
      if (Stage* last = stages::need(StageId::Last, roomScr::progress)) last->padSecret();
    } else {
      lint = 0;
    }
  }
  const int p = roomScr::progress;
  if (p == 14) {
    if (jumpFlag) jumpFlag2 = true;
    jumpFlag = true;
    return;
  }
  if (p == 23) {
    heroDo(Cmd::Jump);
    girlDo(Cmd::Jump);
    return;
  }
  if (p == 26) {
    girlDo(Cmd::Jump);
    return;
  }
  // A breaking jump button still jumps on its last press.
  if (p == 32) breakStep(iu, 6, b_up, b_left, b_right);
  controlled(Cmd::Jump);
}

void RoomUI::clkStop() {
  const int p = roomScr::progress;
  if (p == 26) return;
  if (p == 23) {
    heroDo(Cmd::Stop);
    girlDo(Cmd::Stop);
    return;
  }
  controlled(Cmd::Stop);
}

void RoomUI::noLeft() {
  isL = false;
  if (roomScr::progress == 26) girlDo(Cmd::Stop);
}

void RoomUI::noRight() {
  isR = false;
  if (roomScr::progress == 26) heroDo(Cmd::Stop);
}

void RoomUI::noUp() { isU = false; }

void RoomUI::update() {
  // The chapter can move on behind the window (a fade that runs on frames ends it): the help
  // shown, and the chapter its skip would pass, are always the current one's.
  if (helpOpen() && helpFor != (atHiddenSpot() ? kHiddenSpotHelp : roomScr::progress)) showHelp();
  // Chapter 14: a jump waits a few frames; a second press meanwhile gives both impulses at once.
  if (jumpFlag2) {
    heroDo(Cmd::Jump);
    heroDo(Cmd::Jump);
    jumpI = 0;
    jumpFlag = jumpFlag2 = false;
  } else if (jumpFlag) {
    if (++jumpI >= kDoubleJumpFrames) {
      jumpI = 0;
      jumpFlag = false;
      heroDo(Cmd::Jump);
    }
  }
}

void RoomUI::clkHelp() {
  if (pauseOpen()) return;  // one window at a time
  setTimeScale(0);
  setActive(b_skip, false);
  setActive(helpWindow, true);
  showHelp();
  roomScr::sound(Sfx::Click);
}

void RoomUI::showHelp() {
  helpFor = atHiddenSpot() ? kHiddenSpotHelp : roomScr::progress;
  if (kf::alive(helpText)) helpText->text = LocScr::getHelpRoom(helpFor);
  if (kf::alive(desktopText)) {
    desktopText->text = LocScr::desktopLines(helpFor);
    setActive(desktopText->object, !desktopText->text.empty());
  }
  setActive(b_skip, true);
}

bool RoomUI::helpOpen() const { return shown(helpWindow); }

bool RoomUI::pauseOpen() const { return shown(pause); }

void RoomUI::clkHelpOk() {
  // The pause panel stopped time too; it gives it back when it closes.
  if (!pauseOpen()) setTimeScale(1);
  setActive(helpWindow, false);
  roomScr::sound(Sfx::Click);
}

void RoomUI::clkHelpSkip() {
  setActive(helpWindow, false);
  roomScr::sound(Sfx::Click);
  kf::Engine& e = kf::Engine::get();
  if (atHiddenSpot()) {
    setTimeScale(1);
    e.loadScene(kHappyEndScene);
    return;
  }
  // Chapter 35 is the end of the story; nothing is laid out beyond it, so a skip there replays
  // the end instead of storing a chapter that does not exist.
  const int next = std::min(roomScr::progress, kLastChapter - 1) + 1;
  writeKey(Keys::progress, next);
  roomScr::progress = std::min(next, 34);
  setTimeScale(1);
  e.loadScene(kStoryScene);
}

void RoomUI::clkPause() {
  if (helpOpen()) return;  // one window at a time
  setActive(pause, true);
  roomScr::sound(Sfx::Click);
}

void RoomUI::awayPause() {
  if (helpOpen() || pauseOpen()) return;  // time stands still already, under a window
  setActive(pause, true);
}

void RoomUI::clkChange() {
  if (roomScr::progress == 26 && roomScr::isBoy) return;
  // Control goes only to a character who is in play.
  if (roomScr::isBoy ? !girl() : !hero()) return;
  if (kf::alive(roomScr::instance)) roomScr::instance->switchPlayer();
  if (chImage) chImage->sprite = chImage->sprite == imgBoy ? imgGirl : imgBoy;
  roomScr::sound(Sfx::Click);
}

void RoomUI::clkRestart() {
  if (PlayerScr* p = hero()) stopBody(p->body.rb);
  if (girlScr* g = girl()) stopBody(g->body.rb);
  // The reset service puts back what the chapter table does not, and then lays the chapter out;
  // in a scene without one, laying the chapter out again is the whole restart.
  if (Stage* reset = stages::find(StageId::Reset))
    reset->restart();
  else if (kf::alive(roomScr::instance))
    roomScr::instance->loadlLevel(roomScr::progress);
  roomScr::sound(Sfx::Click);
}

void RoomUI::setMode(int mode) {
  switch (mode) {
    case 0:
      setActive(b_left, false);
      setActive(b_right, false);
      setActive(b_up, false);
      break;
    case 1:
      setActive(b_left, false);
      setActive(b_right, false);
      break;
    case 2:
      setActive(b_right, false);
      break;
    case 3:
      setActive(b_left, true);
      setActive(b_right, true);
      setActive(b_up, true);
      setActive(b_restart, false);
      setActive(b_change, false);
      break;
    case 4:
      setActive(b_left, true);
      setActive(b_right, true);
      setActive(b_up, true);
      setActive(b_change, true);
      break;
    default:
      break;
  }
}

void RoomUI::giveUp() { setActive(b_up, true); }

void RoomUI::setBlackAlp(float alp) {
  if (blkImage) blkImage->color = kf::Color(clr.r, clr.g, clr.b, alp);
  clr.a = alp;
}

void RoomUI::clear() {
  isL = isR = isU = false;
  block = block_r = false;
  lastestLevel = false;
  ir = il = iu = lint = 0;
  for (kf::Object* c : cracks) setActive(c, false);
}

void padSocket::awake() {
  if (!image) image = object->get<kf::UiImage>();
}

void padSocket::lateUpdate() {
  if (!image) return;
  RoomUI* ui = RoomUI::instance;
  bool padOnScreen = ui && (shown(ui->b_left) || shown(ui->b_right) || shown(ui->b_up));
  bool on = padOnScreen && kf::alive(button) && !button->activeSelf();
  if (image->enabled != on) image->setEnabled(on);
}

KF_REGISTER(RoomUI) {
  c.field("b_left", &RoomUI::b_left);
  c.field("b_right", &RoomUI::b_right);
  c.field("b_up", &RoomUI::b_up);
  c.field("b_help", &RoomUI::b_help);
  c.field("b_pause", &RoomUI::b_pause);
  c.field("b_change", &RoomUI::b_change);
  c.field("b_restart", &RoomUI::b_restart);
  c.field("black", &RoomUI::black);
  c.field("helpWindow", &RoomUI::helpWindow);
  c.field("b_skip", &RoomUI::b_skip);
  c.field("b_ok", &RoomUI::b_ok);
  c.field("imgBoy", &RoomUI::imgBoy);
  c.field("imgGirl", &RoomUI::imgGirl);
  c.field("pause", &RoomUI::pause);
  c.field("helpText", &RoomUI::helpText);
  c.field("desktopText", &RoomUI::desktopText);
  c.field("cracks", &RoomUI::cracks);
  c.field("isL", &RoomUI::isL);
  c.field("isR", &RoomUI::isR);
  c.field("isU", &RoomUI::isU);
  c.field("lastestLevel", &RoomUI::lastestLevel);
  c.field("ir", &RoomUI::ir);
  c.field("il", &RoomUI::il);
  c.field("iu", &RoomUI::iu);
  c.field("lint", &RoomUI::lint);
  c.field("clr", &RoomUI::clr);
  c.field("blkImage", &RoomUI::blkImage);
  c.field("chImage", &RoomUI::chImage);
  c.field("jumpFlag", &RoomUI::jumpFlag);
  c.field("jumpFlag2", &RoomUI::jumpFlag2);
  c.field("jumpI", &RoomUI::jumpI);
  c.field("helpFor", &RoomUI::helpFor);
  c.staticField("instance", &RoomUI::instance);
  c.staticField("block", &RoomUI::block);
  c.staticField("block_r", &RoomUI::block_r);
  c.op("clkLeft", &RoomUI::clkLeft);
  c.op("clkRight", &RoomUI::clkRight);
  c.op("clkUp", &RoomUI::clkUp);
  c.op("clkStop", &RoomUI::clkStop);
  c.op("noLeft", &RoomUI::noLeft);
  c.op("noRight", &RoomUI::noRight);
  c.op("noUp", &RoomUI::noUp);
  c.op("clkHelp", &RoomUI::clkHelp);
  c.op("showHelp", &RoomUI::showHelp);
  c.op("clkHelpOk", &RoomUI::clkHelpOk);
  c.op("clkHelpSkip", &RoomUI::clkHelpSkip);
  c.op("clkPause", &RoomUI::clkPause);
  c.op("awayPause", &RoomUI::awayPause);
  c.op("clkChange", &RoomUI::clkChange);
  c.op("clkRestart", &RoomUI::clkRestart);
  c.op("setMode", &RoomUI::setMode);
  c.op("setMode1", &RoomUI::setMode1);
  c.op("giveUp", &RoomUI::giveUp);
  c.op("setBlackAlp", &RoomUI::setBlackAlp);
  c.op("clear", &RoomUI::clear);
}

KF_REGISTER(padSocket) {
  c.field("button", &padSocket::button);
  c.field("image", &padSocket::image);
}

// The pad's locks as a fresh process finds them.
static const GameStateReset kReset([] { RoomUI::block = RoomUI::block_r = false; });
