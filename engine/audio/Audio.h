// Sound sources. Clips are made by the synthesiser from recipes under
// content/sounds. The audio device is optional: with none, a source still
// plays for its clip's length of game time, so the game's logic never
// depends on whether anyone can hear it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/core/Object.h"

namespace kf {

struct AudioClip {
  std::string path;
  PcmBuffer pcm;
  float seconds() const { return pcm.seconds(); }
};

// Where sound goes. The desktop backend implements it with SDL2_mixer.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual int play(const AudioClip& clip, float volume, bool loop) = 0;  // a voice id
  virtual void stop(int voice) = 0;
  virtual void setVolume(int voice, float volume) = 0;
};

class AudioSource : public Component {
 public:
  std::string clip;  // recipe path under content/
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;

  void play();  // from the start, also when already playing
  void stop();
  bool isPlaying() const { return playing_; }
  void setVolume(float v);
  float length() const;

  // Engine: advances the play time; ends a source that ran out.
  void tick(float dt);
  void onActivated() override;
  void onDeactivated() override;
  void onRemoved() override;
  AudioSource() = default;
  AudioSource(const AudioSource& o);

 private:
  bool playing_ = false;
  bool autoPlayed_ = false;
  float elapsed_ = 0;
  int voice_ = -1;
};

// Loads each clip once. The running engine's library is the current one:
// every source finds its clips there, and the device it plays on.
class AudioLibrary {
 public:
  static AudioLibrary* current();  // null with no engine
  static void setCurrent(AudioLibrary* lib);

  const AudioClip* get(const std::string& path);
  void setContentDir(std::string dir) { contentDir_ = std::move(dir); }
  // Where sound goes; null when nothing can hear it (headless).
  AudioDevice* device() const { return device_ ? device_() : nullptr; }
  void setDeviceSource(std::function<AudioDevice*()> source) { device_ = std::move(source); }

 private:
  std::string contentDir_ = "content";
  std::function<AudioDevice*()> device_;
  std::map<std::string, std::unique_ptr<AudioClip>> clips_;
};

}  // namespace kf
