#include "menu/SoundButton.h"

#include <variant>

#include "core/Keys.h"
#include "core/MyConst.h"
#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"
#include "menu/MenuScr.h"
#include "story/roomScr.h"

namespace {
constexpr int kStoryScene = 1;
constexpr int kBonusScene = 13;

// The level and bonus directors sit on "_Scriptor" and are looked up by class and field name, so
// the toggle does not depend on them being built. A field that refers to a sound source holds the
// first source of the object it names, so that object's first source is the field's value.
kf::AudioSource* scriptorSource(const char* cls, const char* field) {
  kf::Object* scriptor = kf::Engine::get().find("_Scriptor");
  if (!scriptor) return nullptr;
  kf::Component* director = scriptor->get(cls);
  if (!director || !director->info) return nullptr;
  const kf::FieldInfo* f = director->info->field(field);
  if (!f || !f->get) return nullptr;
  kf::Value v = f->get(director);
  kf::Object* const* owner = std::get_if<kf::Object*>(&v);
  return owner && kf::alive(*owner) ? (*owner)->get<kf::AudioSource>() : nullptr;
}
}  // namespace

kf::AudioSource* SoundButton::sceneMusic() {
  kf::AudioSource* src = nullptr;
  switch (kf::Engine::get().sceneIndex()) {
    case 0:
      if (kf::alive(MenuScr::instance)) src = MenuScr::instance->mmusic;
      break;
    case kStoryScene:
      if (kf::alive(roomScr::instance)) src = roomScr::instance->music;
      break;
    case kBonusScene:
      src = scriptorSource("bonusWorldScr", "mus");
      break;
    default:
      src = scriptorSource("worldScr", "sMusic");
      break;
  }
  return kf::alive(src) ? src : nullptr;
}

int& SoundButton::setting() const { return isSound ? MyConst::sound : MyConst::music; }

void SoundButton::show(const kf::Sprite& s) {
  if (kf::UiImage* img = object->get<kf::UiImage>())
    img->sprite = s;
  else if (kf::SpriteRenderer* sr = object->get<kf::SpriteRenderer>())
    sr->sprite = s;
}

void SoundButton::start() {
  if (kf::alive(sClick)) return;
  if (kf::Object* o = kf::Engine::get().find("buttonUI (1)")) sClick = o->get<kf::AudioSource>();
}

void SoundButton::onEnable() {
  const int v = setting();
  if (v == 1 && l != 1) {
    show(On);
    l = 1;
  } else if (v == 0 && l != 0) {
    show(Off);
    l = 0;
  }
}

void SoundButton::click() {
  kf::AudioSource* music = isSound ? nullptr : sceneMusic();
  if (l == 1) {
    // Switching off still clicks, even on the sound toggle itself: the player hears it go.
    if (kf::alive(sClick)) sClick->play();
    l = 0;
    setting() = 0;
    writeKey(isSound ? Keys::sound : Keys::music, 0);
    if (music) music->stop();
    show(Off);
  } else {
    l = 1;
    show(On);
    setting() = 1;
    writeKey(isSound ? Keys::sound : Keys::music, 1);
    if (music) music->play();
  }
}

KF_REGISTER(SoundButton) {
  c.field("On", &SoundButton::On);
  c.field("Off", &SoundButton::Off);
  c.field("isSound", &SoundButton::isSound);
  c.field("sClick", &SoundButton::sClick);
  c.field("l", &SoundButton::l);
  c.op("click", &SoundButton::click);
}
