#include "engine/platform/sdl/SdlAudio.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"

namespace kf {
namespace {
constexpr int kChannels = 32;

// The libraries under SDL (ALSA above all) print their own complaints straight to the error
// stream while SDL looks for a device: on a machine without one the player would be greeted by a
// screenful of them. They are held in a file meanwhile and go to the debug log.
class HeldStderr {
 public:
  // Works on the descriptor itself, so output that bypasses stdio is caught too. If any step
  // fails, saved_ is -1 and the error stream stays where it was.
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
      // Flushed while the descriptor still points at the file, or buffered text would come out on
      // the real stream.
      std::fflush(stderr);
      dup2(saved_, STDERR_FILENO);
      close(saved_);
      saved_ = -1;
    }
    if (file_) {
      // The redirected descriptor shares the file's position, which now stands at the end of what
      // was written.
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

SdlAudio::Opened SdlAudio::openQuietly() {
  Opened o;
  bool initialised = false;
  {
    HeldStderr held;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        initialised = true;
      else
        o.why = SDL_GetError();
    }
    if (o.why.empty() && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) o.why = Mix_GetError();
    o.held = held.release();
  }
  if (!o.why.empty()) {
    if (initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return o;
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
  o.device = std::move(a);
  return o;
}

namespace {

// Whether a line written to the error stream is the game's own: the log's warnings and errors,
// the program's messages, a play script's "FILE:LINE: ..." reports.
bool gamesLine(const std::string& line) {
  for (const char* prefix : {"warning: ", "error: ", "kettlefern: "})
    if (line.rfind(prefix, 0) == 0) return true;
  size_t colon = line.find(':');
  if (colon == 0 || colon == std::string::npos || line.find(' ') < colon) return false;
  size_t digits = colon + 1;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  return digits > colon + 1 && line.compare(digits, 2, ": ") == 0;
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::tell(Opened o) {
  std::istringstream lines(o.held);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    // The game's own lines, written on another thread while the stream was held, go where they
    // always go; the libraries' complaints to the debug log.
    if (gamesLine(line))
      std::fprintf(stderr, "%s\n", line.c_str());
    else
      log::debug("sound device: " + line);
  }
  if (!o.device) log::warn("no sound device (" + o.why + "); the game plays on without sound");
  return std::move(o.device);
}

std::unique_ptr<SdlAudio> SdlAudio::open() { return tell(openQuietly()); }

SdlAudio::~SdlAudio() {
  // Playback stops before the chunks go, as the mixer reads their bytes while playing.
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
  // The entry is made before the checks, so a clip that cannot be converted is remembered as null
  // and warns only once.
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
  // Conversion happens in place and may grow the data on the way: 1000 bytes with a len_mult of 2
  // need room for 2000.
  c.bytes.resize(size_t(cvt.len) * std::max(1, cvt.len_mult));
  std::memcpy(c.bytes.data(), pcm.samples.data(), size_t(cvt.len));
  cvt.buf = c.bytes.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    log::warn("sound " + clip.path + ": cannot convert (" + SDL_GetError() + ")");
    return nullptr;
  }
  c.bytes.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
  // The chunk points into these bytes without copying them, so they take their final size first
  // and must not be resized afterwards.
  c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), Uint32(c.bytes.size()));
  return c.chunk;
}

int SdlAudio::channelOf(int voice) const {
  // 0 marks a channel without a voice, so looking it up would match an unused one; -1 is what a
  // failed play returned.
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

// ---- OpeningAudio ----

namespace {
// The device opened beside the first frames, or, with no threads for it, at once.
std::future<SdlAudio::Opened> openDevice(std::function<SdlAudio::Opened()> open) {
  if (threadsHere()) return std::async(std::launch::async, std::move(open));
  std::promise<SdlAudio::Opened> opened;
  opened.set_value(open());
  return opened.get_future();
}
}  // namespace

OpeningAudio::OpeningAudio(std::function<SdlAudio::Opened()> open)
    : opening_(openDevice(std::move(open))) {}

OpeningAudio::~OpeningAudio() {
  if (!settled_ && opening_.valid()) opening_.wait();  // the device closes with it, below
  if (!settled_ && opening_.valid()) device_ = SdlAudio::tell(opening_.get());
}

bool OpeningAudio::settle(bool wait) {
  if (settled_) return true;
  if (!wait && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return false;
  settled_ = true;
  device_ = SdlAudio::tell(opening_.get());
  if (device_)
    for (Waiting& w : waiting_) w.real = device_->play(*w.clip, w.volume, w.loop);
  if (device_ && paused_) device_->setPaused(true);
  // Without a device nothing of them is kept; with one only their voices are.
  for (Waiting& w : waiting_) w.clip.reset();
  return true;
}

AudioDevice* OpeningAudio::device() {
  settle();
  if (settled_ && !device_) return nullptr;
  return this;
}

OpeningAudio::Waiting* OpeningAudio::waiting(int voice) {
  if (voice < kFirstWaiting) return nullptr;
  for (Waiting& w : waiting_)
    if (w.voice == voice) return &w;
  return nullptr;
}

int OpeningAudio::play(const AudioClip& clip, float volume, bool loop) {
  settle();
  if (settled_) return device_ ? device_->play(clip, volume, loop) : -1;
  waiting_.push_back({nextWaiting_++, std::make_shared<const AudioClip>(clip), volume, loop});
  return waiting_.back().voice;
}

void OpeningAudio::stop(int voice) {
  settle();
  if (Waiting* w = waiting(voice)) {
    if (settled_ && device_ && w->real >= 0) device_->stop(w->real);
    *w = waiting_.back();
    waiting_.pop_back();
    return;
  }
  if (settled_ && device_) device_->stop(voice);
}

void OpeningAudio::setPaused(bool paused) {
  settle();
  paused_ = paused;
  if (settled_ && device_) device_->setPaused(paused);
}

void OpeningAudio::setVolume(int voice, float volume) {
  settle();
  if (Waiting* w = waiting(voice)) {
    w->volume = volume;
    if (settled_ && device_ && w->real >= 0) device_->setVolume(w->real, volume);
    return;
  }
  if (settled_ && device_) device_->setVolume(voice, volume);
}

}  // namespace kf
