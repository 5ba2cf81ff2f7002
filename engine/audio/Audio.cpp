#include "engine/audio/Audio.h"

#include "engine/core/Log.h"

namespace kf {

namespace {
AudioLibrary* gLibrary = nullptr;

AudioDevice* currentDevice() { return gLibrary ? gLibrary->device() : nullptr; }
}  // namespace

AudioLibrary* AudioLibrary::current() { return gLibrary; }
void AudioLibrary::setCurrent(AudioLibrary* lib) { gLibrary = lib; }

const AudioClip* AudioLibrary::get(const std::string& path) {
  if (path.empty()) return nullptr;
  auto it = clips_.find(path);
  if (it != clips_.end()) return it->second.get();
  auto clip = std::make_unique<AudioClip>();
  clip->path = path;
  try {
    clip->pcm = synthesizeFolderFile(contentDir_, path);
  } catch (const std::exception& e) {
    log::error(std::string("sound ") + e.what());
    clips_[path] = nullptr;
    return nullptr;
  }
  return (clips_[path] = std::move(clip)).get();
}

AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), volume(o.volume), loop(o.loop), playOnAwake(o.playOnAwake) {}

float AudioSource::length() const {
  const AudioClip* c = gLibrary ? gLibrary->get(clip) : nullptr;
  return c ? c->seconds() : 0;
}

void AudioSource::play() {
  if (voice_ >= 0)
    if (AudioDevice* dev = currentDevice()) dev->stop(voice_);
  voice_ = -1;
  playing_ = true;
  elapsed_ = 0;
  if (AudioDevice* dev = currentDevice())
    if (const AudioClip* c = gLibrary->get(clip)) voice_ = dev->play(*c, volume, loop);
}

void AudioSource::stop() {
  if (voice_ >= 0)
    if (AudioDevice* dev = currentDevice()) dev->stop(voice_);
  voice_ = -1;
  playing_ = false;
}

void AudioSource::setVolume(float v) {
  volume = v;
  if (voice_ >= 0)
    if (AudioDevice* dev = currentDevice()) dev->setVolume(voice_, v);
}

void AudioSource::tick(float dt) {
  if (!playing_) return;
  elapsed_ += dt;
  if (loop) return;
  float len = length();
  if (elapsed_ >= len) {
    playing_ = false;
    voice_ = -1;
  }
}

void AudioSource::onActivated() {
  if (enabled && playOnAwake && !autoPlayed_) {
    autoPlayed_ = true;
    play();
  }
}

void AudioSource::onDeactivated() { stop(); }
void AudioSource::onRemoved() { stop(); }

}  // namespace kf
