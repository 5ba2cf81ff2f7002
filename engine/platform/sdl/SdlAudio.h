// The sound device through SDL2_mixer. Clips come from the synthesiser as
// float PCM and are converted once to the device's format. Without a device
// (headless, or none could be opened) the platform hands the engine no
// AudioDevice at all and the engine keeps its sources' state by itself.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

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

}  // namespace kf
