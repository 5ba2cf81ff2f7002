// Sound sources. Clips are made by the synthesiser from recipes under
// content/sounds. The audio device is optional: with none, a source still
// plays for its clip's length of game time, so the game's logic never
// depends on whether anyone can hear it; the length is then read from the
// recipe, and no clip is made.
//
// With a device, a looping clip (music, a bed of rain) is made on a thread
// of its own the first time a source plays it, and is heard from its start
// as soon as it is ready: no frame waits for a long recipe. The source counts
// as playing meanwhile, as it would without a device. A clip that ends is
// made at once, so that it is heard when its event happens.
#pragma once

#include <atomic>
#include <functional>
#include <future>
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
  // Holds every voice where it is (and any started meanwhile), or lets them all go on.
  virtual void setPaused(bool /*paused*/) {}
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
  // What is heard: volume times the library's gain for the clip (AudioLibrary::setGain).
  float heardVolume() const;
  float length() const;

  // Engine: advances the play time; ends a source that ran out.
  void tick(float dt);
  void onActivated() override;
  void onDeactivated() override;
  void onRemoved() override;
  AudioSource() = default;
  AudioSource(const AudioSource& o);

 private:
  void startVoice();

  bool playing_ = false;
  bool autoPlayed_ = false;
  bool waiting_ = false;  // to be heard once its clip is made
  float elapsed_ = 0;
  int voice_ = -1;
  unsigned gainSeen_ = 0;  // the library's gain change the voice was last set for
};

// Loads each clip once. The running engine's library is the current one:
// every source finds its clips there, and the device it plays on.
class AudioLibrary {
 public:
  AudioLibrary() = default;
  AudioLibrary(const AudioLibrary&) = delete;
  AudioLibrary& operator=(const AudioLibrary&) = delete;
  ~AudioLibrary();  // clips still being made are abandoned

  static AudioLibrary* current();  // null with no engine
  static void setCurrent(AudioLibrary* lib);

  // The clip, made now if it is not yet (waiting for it when it is being
  // made in the background); null when the recipe is bad (logged once).
  const AudioClip* get(const std::string& path);
  // The clip when it is made; else starts making it in the background
  // (once) and returns null with `pending` set. Null with `pending` clear:
  // a bad recipe.
  const AudioClip* getSoon(const std::string& path, bool& pending);
  // The clip's length in seconds, 0 for a bad recipe (logged once). With a device, or once the
  // clip is made, the made clip's; else the recipe's, found without making the clip (headless).
  float seconds(const std::string& path);
  void setContentDir(std::string dir) { contentDir_ = std::move(dir); }
  // How loud each clip is heard, from 0 to 1, by its path: the game's volume settings (its music
  // one way, its sounds another). Sources that play take a change at their next tick. Null: 1.
  void setGain(std::function<float(const std::string& clip)> gain);
  // The settings behind the gain changed: playing sources take the new one.
  void gainChanged() { ++gainChanges_; }
  float gainOf(const std::string& clip) const;
  unsigned gainChanges() const { return gainChanges_; }
  // Where sound goes; null when nothing can hear it (headless).
  AudioDevice* device() const { return device_ ? device_() : nullptr; }
  void setDeviceSource(std::function<AudioDevice*()> source) { device_ = std::move(source); }
  // All sound held (the program is away): the device keeps every voice where it is, and the
  // sources' play time stands still, so a sound that was playing ends as late as it would have.
  void setPaused(bool paused);
  bool paused() const { return paused_; }

 private:
  std::string contentDir_ = "content";
  std::function<AudioDevice*()> device_;
  std::function<float(const std::string&)> gain_;
  unsigned gainChanges_ = 1;
  bool paused_ = false;
  struct Made {
    std::unique_ptr<AudioClip> clip;  // null when the recipe is bad
    std::string error;
  };
  static Made make(const std::string& dir, const std::string& path,
                   const std::atomic<bool>* cancel);
  const AudioClip* keep(const std::string& path, Made m);

  std::map<std::string, std::unique_ptr<AudioClip>> clips_;  // null: a bad recipe
  std::map<std::string, std::future<Made>> making_;
  std::map<std::string, float> lengths_;  // clips not made, by their recipes (0: a bad one)
  std::atomic<bool> cancel_{false};
};

}  // namespace kf
