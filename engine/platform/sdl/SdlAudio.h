// The sound device through SDL2_mixer. Clips come from the synthesiser as
// float PCM and are converted once to the device's format. Without a device
// (headless, or none could be opened) the platform hands the engine no
// AudioDevice at all and the engine keeps its sources' state by itself.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace kf {

class SdlAudio : public AudioDevice {
 public:
  // Starts SDL's audio unless it runs already and opens the device. Null
  // when there is none: one warning, and the libraries' own complaints only
  // in the debug log.
  static std::unique_ptr<SdlAudio> open();
  // What opening found, for the thread that asked to tell: the device (null: none), why there
  // is none, and what the libraries wrote meanwhile. Says nothing itself; tell() does.
  struct Opened {
    std::unique_ptr<SdlAudio> device;
    std::string why;
    std::string held;
  };
  static Opened openQuietly();
  static std::unique_ptr<SdlAudio> tell(Opened o);
  ~SdlAudio() override;

  int play(const AudioClip& clip, float volume, bool loop) override;
  void stop(int voice) override;
  void setVolume(int voice, float volume) override;
  void setPaused(bool paused) override;

 private:
  SdlAudio() = default;
  struct Chunk {
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* chunkFor(const AudioClip& clip);
  int channelOf(int voice) const;

  int freq_ = 44100, channels_ = 2;
  Uint16 format_ = AUDIO_S16SYS;
  // By recipe path: clips belong to the engine, which may go before the device.
  std::map<std::string, Chunk> chunks_;
  // A voice is a channel and the count of plays before it, so stopping a
  // sound that has ended never stops the one that took over its channel.
  std::vector<int> voiceOnChannel_;
  int nextVoice_ = 1;
  bool paused_ = false;         // every channel held; one started meanwhile is held at once
  bool ownsSubsystem_ = false;  // SDL's audio was started by open()
};

// The sound device opened on a thread of its own, beside the game's first frames: on a machine
// without a sound card SDL waits a tenth of a second or more for its audio library to give up.
// Meanwhile it is the device the engine plays on: sounds started before the device is open start
// on it once it is (loops and all), and are dropped when none could be opened. Every call comes
// from the main thread; the opening thread only opens.
class OpeningAudio : public AudioDevice {
 public:
  // `open` runs on the thread (tests hold it back to see the sounds wait).
  explicit OpeningAudio(std::function<SdlAudio::Opened()> open = &SdlAudio::openQuietly);
  ~OpeningAudio() override;
  OpeningAudio(const OpeningAudio&) = delete;
  OpeningAudio& operator=(const OpeningAudio&) = delete;

  // Takes the device once it is open (false while it is opening); `wait`: until then.
  bool settle(bool wait = false);
  // Null once the opening found no device (the engine then plays without one).
  AudioDevice* device();

  int play(const AudioClip& clip, float volume, bool loop) override;
  void stop(int voice) override;
  void setVolume(int voice, float volume) override;
  // Kept while opening, and given to the device once it is open.
  void setPaused(bool paused) override;

 private:
  // A sound asked for while opening; its voice numbers lie far above the device's own.
  struct Waiting {
    int voice;
    std::shared_ptr<const AudioClip> clip;
    float volume;
    bool loop;
    int real = -1;  // its voice on the device, once started
  };
  static constexpr int kFirstWaiting = 1 << 30;
  Waiting* waiting(int voice);

  std::future<SdlAudio::Opened> opening_;
  bool settled_ = false;
  std::unique_ptr<SdlAudio> device_;
  std::vector<Waiting> waiting_;
  int nextWaiting_ = kFirstWaiting;
  bool paused_ = false;
};

}  // namespace kf
