/*
 * Plays clips by game time and, where a device exists, by a voice on it. A source asks the current
 * library for its clip, and the library makes it, at once or on a thread, and keeps the result
 * under its path. tick() retries a loop whose clip is still being made, passes on gain changes and
 * ends a source whose time has run out. The library must be set with setCurrent() before sources
 * can find clips or a device.
 */
#include "engine/audio/Audio.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"

namespace kf {

namespace {
AudioLibrary* gLibrary = nullptr;

AudioDevice* currentDevice() { return gLibrary ? gLibrary->device() : nullptr; }
}  // namespace

AudioLibrary* AudioLibrary::current() { return gLibrary; }
void AudioLibrary::setCurrent(AudioLibrary* lib) { gLibrary = lib; }

AudioLibrary::~AudioLibrary() {
  // Set before the futures are cleared, or the wait would last for whole recipes. The clearing is
  // done here because cancel_, declared after making_, would otherwise be destroyed while threads
  // still read it.
  cancel_ = true;
  making_.clear();  // each waits for its thread, which stops at its next voice
}

// Touches no member, since it may run on a thread of its own; a failure travels back as text and
// is logged by keep().
AudioLibrary::Made AudioLibrary::make(const std::string& dir, const std::string& path,
                                      const std::atomic<bool>* cancel) {
  Made m;
  try {
    auto clip = std::make_unique<AudioClip>();
    clip->path = path;
    clip->pcm = synthesizeFolderFile(dir, path, 44100, cancel);
    m.clip = std::move(clip);
  } catch (const std::exception& e) {
    m.error = std::string("sound ") + e.what();
  }
  return m;
}

const AudioClip* AudioLibrary::keep(const std::string& path, Made m) {
  if (!m.clip) log::error(m.error);
  // A failed clip is stored as null, so later lookups stop at the map instead of trying the recipe
  // again. The map owns the clips, so the returned pointer lasts as long as the library.
  return (clips_[path] = std::move(m.clip)).get();
}

const AudioClip* AudioLibrary::get(const std::string& path) {
  if (path.empty()) return nullptr;
  auto it = clips_.find(path);
  if (it != clips_.end()) return it->second.get();
  if (auto m = making_.find(path); m != making_.end()) {
    // Blocks until the thread is done, which avoids making the same clip twice.
    Made made = m->second.get();
    making_.erase(m);
    return keep(path, std::move(made));
  }
  return keep(path, make(contentDir_, path, nullptr));
}

const AudioClip* AudioLibrary::getSoon(const std::string& path, bool& pending) {
  pending = false;
  if (path.empty()) return nullptr;
  auto it = clips_.find(path);
  if (it != clips_.end()) return it->second.get();
  // With no threads to make it beside the frame, it is made now.
  if (!threadsHere()) return get(path);
  auto m = making_.find(path);
  if (m == making_.end()) {
    making_[path] =
        std::async(std::launch::async, &AudioLibrary::make, contentDir_, path, &cancel_);
    pending = true;
    return nullptr;
  }
  // A wait of zero seconds only asks whether the clip is ready.
  if (m->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    pending = true;
    return nullptr;
  }
  Made made = m->second.get();
  making_.erase(m);
  return keep(path, std::move(made));
}

float AudioLibrary::seconds(const std::string& path) {
  if (path.empty()) return 0;
  if (auto it = clips_.find(path); it != clips_.end())
    return it->second ? it->second->seconds() : 0;
  // get() may make the clip or wait for it here, so this can take long for a clip not yet made.
  if (device() || making_.count(path)) {
    const AudioClip* c = get(path);
    return c ? c->seconds() : 0;
  }
  if (auto it = lengths_.find(path); it != lengths_.end()) return it->second;
  float len = 0;
  try {
    len = pcmSeconds(recipeSamples(contentDir_, path, 44100), 1, 44100);
  } catch (const std::exception& e) {
    log::error(std::string("sound ") + e.what());
  }
  return lengths_[path] = len;
}

void AudioLibrary::setGain(std::function<float(const std::string& clip)> gain) {
  gain_ = std::move(gain);
  gainChanged();
}

float AudioLibrary::gainOf(const std::string& clip) const {
  if (!gain_) return 1;
  const float g = gain_(clip);
  return g >= 0 && g <= 1 ? g : (g > 1 ? 1.0f : 0.0f);  // NaN heard as silence
}

void AudioLibrary::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  log::debug(paused ? "sound paused" : "sound resumed");
  if (AudioDevice* dev = device()) dev->setPaused(paused);
}

// Only the settings are copied: a copy starts silent and without a voice, so it cannot stop the
// original's.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), volume(o.volume), loop(o.loop), playOnAwake(o.playOnAwake) {}

float AudioSource::length() const { return gLibrary ? gLibrary->seconds(clip) : 0; }

void AudioSource::play() {
  // The old voice is stopped before its id is forgotten, or a restarted loop would sound twice.
  if (voice_ >= 0)
    if (AudioDevice* dev = currentDevice()) dev->stop(voice_);
  voice_ = -1;
  playing_ = true;
  waiting_ = false;
  elapsed_ = 0;
  if (log::verbose())
    log::debug("sound " + clip + (loop ? " (looping)" : "") + " from " +
               (object ? object->path() : std::string("?")));
  startVoice();
}

void AudioSource::startVoice() {
  AudioDevice* dev = currentDevice();
  if (!dev) return;
  const AudioClip* c = nullptr;
  // getSoon() sets waiting_ while the clip is pending and clears it once there is a result, good
  // or bad, which ends the retries in tick().
  if (loop)
    c = gLibrary->getSoon(clip, waiting_);
  else
    c = gLibrary->get(clip);
  gainSeen_ = gLibrary->gainChanges();
  if (c) voice_ = dev->play(*c, heardVolume(), loop);
}

float AudioSource::heardVolume() const { return volume * (gLibrary ? gLibrary->gainOf(clip) : 1); }

void AudioSource::stop() {
  if (voice_ >= 0)
    if (AudioDevice* dev = currentDevice()) dev->stop(voice_);
  voice_ = -1;
  playing_ = false;
  waiting_ = false;
}

void AudioSource::setVolume(float v) {
  volume = v;
  if (voice_ >= 0)
    if (AudioDevice* dev = currentDevice()) dev->setVolume(voice_, heardVolume());
}

void AudioSource::tick(float dt) {
  if (!playing_) return;
  // Comes before the pause test, so a loop can get its voice while sound is held.
  if (waiting_) startVoice();
  if (voice_ >= 0 && gLibrary && gainSeen_ != gLibrary->gainChanges()) {
    gainSeen_ = gLibrary->gainChanges();
    if (AudioDevice* dev = currentDevice()) dev->setVolume(voice_, heardVolume());
  }
  if (gLibrary && gLibrary->paused()) return;  // held: its time stands still
  elapsed_ += dt;
  // A loop leaves before length(), which could wait for a clip still in the making.
  if (loop) return;
  float len = length();
  // A length of 0, as for a bad recipe, ends the source at this tick. The voice is forgotten, not
  // stopped, so a tail still sounding is not cut.
  if (elapsed_ >= len) {
    playing_ = false;
    voice_ = -1;
  }
}

void AudioSource::onActivated() {
  if (enabled && playOnAwake && !autoPlayed_) {
    // Remembered for good: switching the object off stops the source, and switching it on again
    // does not restart it.
    autoPlayed_ = true;
    play();
  }
}

void AudioSource::onDeactivated() { stop(); }
void AudioSource::onRemoved() { stop(); }

}  // namespace kf
