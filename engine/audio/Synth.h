// A tiny offline synthesiser: the game's sounds ship as small JSON recipes instead of
// recorded clips, and are rendered to PCM once when loaded.
//
// Recipe format (every object may carry an "about" string, which is ignored; any other
// unknown field is an error, so a typo never silently changes a sound):
//
// {
//   "loop": false,       // recorded in PcmBuffer::loop; sound past the end wraps to the start,
//                        // so note tails and echoes continue seamlessly into the next lap
//   "duration": 1.5,     // seconds; default: the latest end of any voice or sequence (loops do
//                        // not count note tails, only whole sequence lengths)
//   "tempo": 120,        // beats per minute for the sequences (each may override it)
//   "gain": 1.0,         // master gain, applied before "normalize" and the final clip
//   "normalize": 0.8,    // optional: scale so the loudest sample has this level
//   "echo": {"delay": 0.3, "feedback": 0.3, "mix": 0.25},
//   "voices": [Voice, ...],
//   "patterns": {"A": "C4:1 E4 G4:2", ...},   // named note strings for sequences
//   "sequences": [Sequence, ...]
// }
//
// Voice: one sound event.
//   "wave": "sine" | "square" | "triangle" | "saw" | "noise"      (default "sine")
//   "freq": 440 or "A4"     Hz or note name, required; for noise it is optional and sets the
//                           rate of new random values (omitted: white noise)
//   "freqTo", "slideTime"   exponential slide to freqTo over slideTime (default: duration)
//   "start": 0, "duration"  seconds; duration is required; the voice is silent outside them
//   "volume": 0.5
//   "attack": 0.005, "decay": 0, "sustain": 1, "release": 0.02   seconds / level; the
//                           release is the last part of the duration
//   "curve": 1              envelope exponent: 2-3 for natural percussive decays, 0.5 for
//                           equal-power crossfades of looped beds
//   "duty": 0.5             square pulse width
//   "lowpass", "lowpassTo"  cutoff Hz (two poles), optionally swept over the duration
//   "highpass"              cutoff Hz (one pole)
//   "tremolo": {"rate": Hz, "depth": 0..1}
//   "vibrato": {"rate": Hz, "depth": semitones, "delay": s}
//   "seed"                  noise seed (default: derived from the voice's position)
//   "scatter": {"count", "span", "seed", "volume": 0..1, "pitch": semitones}
//                           count copies at random starts within span seconds after
//                           "start", each randomly quieter and detuned (noise without freq:
//                           its filter cutoffs are detuned) - rain drops, crackles, debris
//
// Sequence: a melody or accompaniment line for music loops.
//   "instrument": a Voice without freq, freqTo, slideTime, start, duration or scatter
//   "notes": "A4:2 C5 E5:0.5@0.6 A3+C4+E4:3 r:1 | ..."   tokens NOTES[:BEATS][@VELOCITY];
//            NOTES is "r" (rest) or notes joined by "+" (a chord), each a name like C4, F#3,
//            Bb2 or a frequency; BEATS defaults to 1; "|" is ignored (bar lines)
//   "play": "A A B A"       pattern names instead of "notes"
//   "start": 0 (seconds), "repeat": 1, "tempo", "transpose" (semitones),
//   "gate": 1               sounding part of each note's beats (above 1: notes ring over)
//
// Everything is deterministic: noise comes from a fixed seeded generator.
//
// What a recipe may cost (each past it an error naming the file and the voice
// or sequence): a sound of at most 120 s, at most 20,000 voices and notes, at
// most 200,000 steps walked by one sequence (rests and every repeat counted),
// and at most 1,200 seconds of voice rendered in all (the sum of the voices'
// lengths within the sound: 10 voices the whole of a 120 s sound).
#pragma once

#include <atomic>
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace kf {

class SynthError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PcmBuffer {
  int sampleRate = 44100;
  int channels = 1;
  bool loop = false;
  std::vector<float> samples;  // interleaved, each in [-1, 1]
  float seconds() const;
};
// The seconds `samples` interleaved samples last (PcmBuffer::seconds).
float pcmSeconds(size_t samples, int channels, int sampleRate);

// Throws SynthError naming the offending field, e.g. "voices[2].wave: unknown waveform".
// `cancel`, when given and set (from another thread), ends the work early with a
// SynthError: a sound being made in the background is dropped when nobody waits for it.
PcmBuffer synthesize(const nlohmann::json& recipe, int sampleRate = 44100,
                     const std::atomic<bool>* cancel = nullptr);
// As synthesize; errors (including unreadable files and bad JSON) start with the path.
// The file must be a regular file of at most kMaxSceneFileBytes.
PcmBuffer synthesizeFile(const std::string& path, int sampleRate = 44100);
// A recipe named inside `folder` (the content folder), read under
// readFolderFile's rules; errors start with `path`.
PcmBuffer synthesizeFolderFile(const std::string& folder, const std::string& path,
                               int sampleRate = 44100, const std::atomic<bool>* cancel = nullptr);
// What rendering the recipe would cost, in seconds of voice (see the budget
// above): read and every field checked as synthesizeFolderFile does, with the
// same errors, but nothing rendered (the content check's way).
double recipeVoiceSeconds(const std::string& folder, const std::string& path);
// How many samples synthesizeFolderFile would make of the recipe, to the sample, with its errors
// (but for running out of memory), found without rendering any: a clip's length where nobody
// hears it.
size_t recipeSamples(const std::string& folder, const std::string& path, int sampleRate = 44100);
// The sounds one scene's AudioSources name, each counted once, render at most
// this many seconds of voice in all (twice one recipe's budget).
constexpr double kMaxSceneVoiceSeconds = 2400.0;
// 16-bit PCM WAV, for listening to a recipe outside the game.
void writeWav16(const PcmBuffer& pcm, const std::string& path);

}  // namespace kf
