#include "engine/platform/sdl/SdlAudio.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace kf {
namespace {
constexpr int kChannels = 32;

// The libraries under SDL (ALSA above all) print their own complaints straight to the error
// stream while SDL looks for a device: on a machine without one the player would be greeted by a
// screenful of them. They are held in a file meanwhile and go to the debug log.
class HeldStderr {
 public:
  HeldStderr() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = file_ ? dup(STDERR_FILENO) : -1;
    if (saved_ >= 0 && dup2(fileno(file_), STDERR_FILENO) < 0) {
      close(saved_);
      saved_ = -1;
    }
  }
  ~HeldStderr() { release(); }
  HeldStderr(const HeldStderr&) = delete;
  HeldStderr& operator=(const HeldStderr&) = delete;

  // Gives the stream back and returns what was written to it meanwhile.
  std::string release() {
    std::string text;
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, STDERR_FILENO);
      close(saved_);
      saved_ = -1;
    }
    if (file_) {
      std::rewind(file_);
      char buf[512];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) text.append(buf, n);
      std::fclose(file_);
      file_ = nullptr;
    }
    return text;
  }

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open() {
  std::string why;
  bool initialised = false;
  {
    HeldStderr held;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        initialised = true;
      else
        why = SDL_GetError();
    }
    if (why.empty() && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) why = Mix_GetError();
    std::istringstream lines(held.release());
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) log::debug("sound device: " + line);
  }
  if (!why.empty()) {
    log::warn("no sound device (" + why + "); the game plays on without sound");
    if (initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudio> a(new SdlAudio());
  a->ownsSubsystem_ = initialised;
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&freq, &format, &channels)) {
    a->freq_ = freq;
    a->format_ = format;
    a->channels_ = channels;
  }
  Mix_AllocateChannels(kChannels);
  a->voiceOnChannel_.assign(kChannels, 0);
  return a;
}

SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  for (auto& [k, c] : chunks_)
    if (c.chunk) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunkFor(const AudioClip& clip) {
  // Appended, not "#" + std::string: GCC 12 at -O3 warns falsely (-Wrestrict) on the latter.
  std::string key = clip.path;
  if (key.empty()) key.append("#").append(std::to_string(reinterpret_cast<uintptr_t>(&clip)));
  auto it = chunks_.find(key);
  if (it != chunks_.end()) return it->second.chunk;
  Chunk& c = chunks_[key];
  const PcmBuffer& pcm = clip.pcm;
  if (pcm.samples.empty() || pcm.channels < 1) return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, Uint8(pcm.channels), pcm.sampleRate, format_,
                        Uint8(channels_), freq_) < 0) {
    log::warn("sound " + clip.path + ": cannot convert (" + SDL_GetError() + ")");
    return nullptr;
  }
  cvt.len = int(pcm.samples.size() * sizeof(float));
  c.bytes.resize(size_t(cvt.len) * std::max(1, cvt.len_mult));
  std::memcpy(c.bytes.data(), pcm.samples.data(), size_t(cvt.len));
  cvt.buf = c.bytes.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    log::warn("sound " + clip.path + ": cannot convert (" + SDL_GetError() + ")");
    return nullptr;
  }
  c.bytes.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
  c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), Uint32(c.bytes.size()));
  return c.chunk;
}

int SdlAudio::channelOf(int voice) const {
  if (voice <= 0) return -1;
  auto it = std::find(voiceOnChannel_.begin(), voiceOnChannel_.end(), voice);
  return it == voiceOnChannel_.end() ? -1 : int(it - voiceOnChannel_.begin());
}

int SdlAudio::play(const AudioClip& clip, float volume, bool loop) {
  Mix_Chunk* chunk = chunkFor(clip);
  if (!chunk) return -1;
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= int(voiceOnChannel_.size())) return -1;
  Mix_Volume(ch, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
  if (paused_) Mix_Pause(ch);
  voiceOnChannel_[ch] = nextVoice_++;
  return voiceOnChannel_[ch];
}

void SdlAudio::stop(int voice) {
  int ch = channelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  voiceOnChannel_[ch] = 0;
}

void SdlAudio::setVolume(int voice, float volume) {
  int ch = channelOf(voice);
  if (ch >= 0) Mix_Volume(ch, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

void SdlAudio::setPaused(bool paused) {
  paused_ = paused;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace kf
