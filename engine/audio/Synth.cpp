/*
 * Turns a JSON recipe into samples. The text is checked for depth and parsed, then voices and
 * sequences are both flattened into one list of Voice, each of which render() adds into a shared
 * buffer; echo, gain, normalising and clamping follow in that order. synthesizeOrCost() runs the
 * same checks for rendering and for costing, and with a Cost it stops before any sample is made.
 * Randomness comes only from seeds, so a recipe gives the same noise each time. Errors are thrown
 * as SynthError, with the field's place in front and the path added by the file functions.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/EnumField.h"
#include "engine/core/Files.h"

namespace kf {

using nlohmann::json;

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Also the upper bound of single time fields such as start, attack and duration.
constexpr double kMaxSeconds = 120.0;
// Voices and notes a recipe makes, and the steps (rests included) its
// sequences walk through, every repeat counted.
constexpr int kMaxEvents = 20000;
constexpr long kMaxSteps = 200000;
// Seconds of voice rendered in all: the sum over voices of each one's
// length (a sound of 120 s is 10 voices of its whole length at most).
constexpr double kMaxVoiceSeconds = 1200.0;

// Marked noreturn so that functions such as frequency() and waveOf() may end on it without a
// value.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw SynthError(where + ": " + what);
}

// splitmix64: tiny, fast and identical on every platform, unlike std distributions.
struct Rng {
  uint64_t state;
  explicit Rng(uint64_t seed) : state(seed) {}
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The top 53 bits scaled by 2^-53: from 0 up to, but not including, 1.
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double bipolar() { return unit() * 2.0 - 1.0; }
};

// One generator step over both numbers, so that neighbouring indices give unrelated seeds.
uint64_t mixSeed(uint64_t a, uint64_t b) { return Rng(a * 0x100000001B3ull ^ (b + 1)).next(); }

enum class Wave { Sine, Square, Triangle, Saw, Noise };
constexpr kf::EnumName<Wave> kWaves[] = {{"sine", Wave::Sine},
                                         {"square", Wave::Square},
                                         {"triangle", Wave::Triangle},
                                         {"saw", Wave::Saw},
                                         {"noise", Wave::Noise}};

// Times are in seconds, and vibDepth is in semitones. A 0 in freqTo, lowpass, lowpassTo or
// highpass means the feature is off. The slideTime of -1 is a placeholder that both parsers
// replace before rendering, as controlAt() divides by it.
struct Voice {
  Wave wave = Wave::Sine;
  bool hasFreq = false;
  double freq = 440, freqTo = 0, slideTime = -1;
  double start = 0, duration = 0, volume = 0.5;
  double attack = 0.005, decay = 0, sustain = 1, release = 0.02, curve = 1;
  double duty = 0.5;
  double lowpass = 0, lowpassTo = 0, highpass = 0;
  double tremRate = 0, tremDepth = 0;
  double vibRate = 0, vibDepth = 0, vibDelay = 0;
  uint64_t seed = 1;
};

std::string at(const std::string& where, const std::string& key) {
  return where.empty() ? key : where + "." + key;
}

// Refuses unknown names, so a misspelt field is an error and not a silent default. "about" is let
// through in any object checked here, whatever it holds.
void checkKeys(const json& obj, const std::string& where, std::initializer_list<const char*> keys) {
  if (!obj.is_object()) fail(where.empty() ? "recipe" : where, "must be an object");
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& key = it.key();
    if (key == "about") continue;
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
      fail(at(where, key), "unknown field");
  }
}

// The default is returned without a range check. Callers use this to let 0 mean "off" where a
// written value must be at least 1, as with lowpass.
double number(const json& obj, const char* key, const std::string& where, double def, double lo,
              double hi) {
  auto it = obj.find(key);
  if (it == obj.end()) return def;
  if (!it->is_number()) fail(at(where, key), "must be a number");
  double v = it->get<double>();
  // Written as a negation so that NaN, which fails both comparisons, is refused too.
  if (!(v >= lo && v <= hi)) {
    std::ostringstream s;
    s << "must be between " << lo << " and " << hi;
    fail(at(where, key), s.str());
  }
  return v;
}

bool flag(const json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return false;
  if (!it->is_boolean()) fail(at(where, key), "must be true or false");
  return it->get<bool>();
}

// "C4", "F#3", "Bb2", "A-1"; false when the text is no note name.
bool noteName(const std::string& text, double& hz) {
  // Semitones above C, indexed by letter from A; octaves start at C, hence 9 for A and 11 for B.
  static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return false;
  int semis = kSteps[text[0] - 'A'];
  size_t i = 1;
  if (text[i] == '#')
    semis++, i++;
  else if (text[i] == 'b')
    semis--, i++;
  if (i >= text.size()) return false;
  size_t used = 0;
  int octave = 0;
  try {
    octave = std::stoi(text.substr(i), &used);
  } catch (const std::exception&) {
    return false;
  }
  // The number must use up the rest of the text, so "C4x" is no note.
  if (i + used != text.size() || octave < -1 || octave > 9) return false;
  // "A4" gives 5 * 12 + 9 = 69 and so 440 Hz. A flat may step below its octave: "Cb4" gives 59,
  // the same as "B3".
  int midi = (octave + 1) * 12 + semis;
  hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

// A note name or a plain frequency.
bool pitchText(const std::string& text, double& hz) {
  if (noteName(text, hz)) return true;
  char* end = nullptr;
  hz = std::strtod(text.c_str(), &end);
  // The whole text must be a number; the test against its start refuses text in which strtod found
  // none.
  return end && *end == '\0' && end != text.c_str() && hz > 0 && hz <= 20000;
}

// The key must be present, because at() throws the JSON library's own error otherwise; callers
// test with contains() first.
double frequency(const json& obj, const char* key, const std::string& where) {
  const json& v = obj.at(key);
  double hz = 0;
  if (v.is_number()) {
    hz = v.get<double>();
    if (!(hz > 0 && hz <= 20000)) fail(at(where, key), "must be between 0 and 20000 Hz");
    return hz;
  }
  if (v.is_string() && pitchText(v.get<std::string>(), hz)) return hz;
  fail(at(where, key), "must be a frequency in Hz or a note name like \"C4\"");
}

Wave waveOf(const json& obj, const std::string& where) {
  auto it = obj.find("wave");
  if (it == obj.end()) return Wave::Sine;
  std::string name = it->is_string() ? it->get<std::string>() : "";
  const std::span<const kf::EnumName<Wave>> waves(kWaves);
  if (const Wave* w = kf::findEnum(name, waves)) return *w;
  fail(at(where, "wave"), "unknown waveform (" + kf::enumChoices(waves, false) + ")");
}

// The sound-shaping part shared by voices and sequence instruments.
void parseTimbre(const json& v, const std::string& where, Voice& out) {
  // Envelope and duty defaults come from `out` itself, so the caller's fresh Voice supplies them.
  out.wave = waveOf(v, where);
  out.volume = number(v, "volume", where, 0.5, 0, 4);
  out.attack = number(v, "attack", where, out.attack, 0, kMaxSeconds);
  out.decay = number(v, "decay", where, out.decay, 0, kMaxSeconds);
  out.sustain = number(v, "sustain", where, out.sustain, 0, 1);
  out.release = number(v, "release", where, out.release, 0, kMaxSeconds);
  out.curve = number(v, "curve", where, out.curve, 0.1, 8);
  out.duty = number(v, "duty", where, out.duty, 0.01, 0.99);
  out.lowpass = number(v, "lowpass", where, 0, 1, 20000);
  out.lowpassTo = number(v, "lowpassTo", where, 0, 1, 20000);
  // The sweep is computed from the ratio lowpassTo / lowpass, which needs a starting cutoff above
  // 0.
  if (out.lowpassTo > 0 && out.lowpass == 0) fail(at(where, "lowpassTo"), "needs lowpass");
  out.highpass = number(v, "highpass", where, 0, 1, 20000);
  // An absent seed reads as 0. parseVoice() then puts its default in, while parseSequence() takes
  // 0 as "none given", even when it was written out.
  out.seed = static_cast<uint64_t>(number(v, "seed", where, 0, 0, 4294967295.0));
  if (auto it = v.find("tremolo"); it != v.end()) {
    std::string w = at(where, "tremolo");
    checkKeys(*it, w, {"rate", "depth"});
    out.tremRate = number(*it, "rate", w, 5, 0, 1000);
    out.tremDepth = number(*it, "depth", w, 0.3, 0, 1);
  }
  if (auto it = v.find("vibrato"); it != v.end()) {
    std::string w = at(where, "vibrato");
    checkKeys(*it, w, {"rate", "depth", "delay"});
    out.vibRate = number(*it, "rate", w, 5, 0, 1000);
    out.vibDepth = number(*it, "depth", w, 0.2, 0, 24);
    out.vibDelay = number(*it, "delay", w, 0, 0, kMaxSeconds);
  }
}

// Adds `count` varied copies of the base voice; the base itself is not added.
void addScatter(const json& s, const std::string& where, const Voice& base,
                std::vector<Voice>& out) {
  checkKeys(s, where, {"count", "span", "seed", "volume", "pitch"});
  int count = static_cast<int>(number(s, "count", where, 10, 1, kMaxEvents));
  double span = number(s, "span", where, 1, 0, kMaxSeconds);
  double volumeJitter = number(s, "volume", where, 0, 0, 1);
  double pitchJitter = number(s, "pitch", where, 0, 0, 48);
  Rng rng(static_cast<uint64_t>(number(s, "seed", where, 1, 0, 4294967295.0)) + 7);
  for (int k = 0; k < count; ++k) {
    Voice c = base;
    // Each copy draws start, volume and pitch in this order. Another draw, or another order, would
    // change the sound of existing recipes.
    c.start += rng.unit() * span;
    c.volume *= 1.0 - volumeJitter * rng.unit();
    // The jitter is in semitones either way: with pitch 12, a draw of -0.5 lowers the copy by 6
    // semitones, a ratio of about 0.71.
    double ratio = std::pow(2.0, pitchJitter * rng.bipolar() / 12.0);
    if (c.hasFreq) {
      c.freq *= ratio;
      c.freqTo *= ratio;
    } else {
      // Noise without a pitch is shifted through its filters instead. A filter that is off stays
      // off, as 0 times the ratio is 0.
      c.lowpass *= ratio;
      c.lowpassTo *= ratio;
      c.highpass *= ratio;
    }
    // Without its own seed each copy would repeat the same noise.
    c.seed = mixSeed(base.seed, static_cast<uint64_t>(k));
    out.push_back(c);
  }
}

void parseVoice(const json& v, const std::string& where, uint64_t defaultSeed,
                std::vector<Voice>& out) {
  checkKeys(v, where,
            {"wave",      "freq",     "freqTo",  "slideTime", "start", "duration", "volume",
             "attack",    "decay",    "sustain", "release",   "curve", "duty",     "lowpass",
             "lowpassTo", "highpass", "tremolo", "vibrato",   "seed",  "scatter"});
  Voice voice;
  parseTimbre(v, where, voice);
  if (!v.contains("seed")) voice.seed = defaultSeed;
  voice.hasFreq = v.contains("freq");
  if (voice.hasFreq) {
    // Only noise may do without a frequency; it then takes a fresh random value for each sample.
    voice.freq = frequency(v, "freq", where);
  } else if (voice.wave != Wave::Noise) {
    fail(at(where, "freq"), "is required");
  }
  if (v.contains("freqTo")) {
    if (!voice.hasFreq) fail(at(where, "freqTo"), "needs freq");
    voice.freqTo = frequency(v, "freqTo", where);
  }
  voice.start = number(v, "start", where, 0, 0, kMaxSeconds);
  if (!v.contains("duration")) fail(at(where, "duration"), "is required");
  voice.duration = number(v, "duration", where, 0, 0.0001, kMaxSeconds);
  // By default the slide lasts as long as the voice; a shorter one reaches freqTo early and holds
  // it.
  voice.slideTime = number(v, "slideTime", where, voice.duration, 0.0001, kMaxSeconds);
  if (auto it = v.find("scatter"); it != v.end())
    addScatter(*it, at(where, "scatter"), voice, out);
  else
    out.push_back(voice);
  // Checked after adding, so one scatter can overshoot by at most its own count before the recipe
  // is refused.
  if (out.size() > kMaxEvents) fail(where, "too many sound events");
}

struct Step {
  double beats = 1, velocity = 1;
  std::vector<double> freqs;  // empty: rest
};

std::vector<Step> parseNotes(const json& text, const std::string& where) {
  if (!text.is_string()) fail(where, "must be a string of notes");
  std::vector<Step> steps;
  std::istringstream in(text.get<std::string>());
  std::string token;
  while (in >> token) {
    // A bar line is only for the reader and takes no time.
    if (token == "|") continue;
    auto bad = [&](const std::string& why) { fail(where, why + " in \"" + token + "\""); };
    Step step;
    std::string body = token;
    if (auto a = body.find('@'); a != std::string::npos) {
      char* end = nullptr;
      std::string vel = body.substr(a + 1);
      step.velocity = std::strtod(vel.c_str(), &end);
      if (vel.empty() || *end || !(step.velocity >= 0 && step.velocity <= 4)) bad("bad velocity");
      body.resize(a);
    }
    if (auto c = body.find(':'); c != std::string::npos) {
      char* end = nullptr;
      std::string beats = body.substr(c + 1);
      step.beats = std::strtod(beats.c_str(), &end);
      if (beats.empty() || *end || !(step.beats > 0 && step.beats <= 1000)) bad("bad beats");
      body.resize(c);
    }
    // A rest keeps its beats but gets no frequencies, so it moves time on without making a voice.
    if (body != "r" && body != "-") {
      std::istringstream chord(body);
      std::string name;
      while (std::getline(chord, name, '+')) {
        double hz = 0;
        if (!pitchText(name, hz)) bad("bad note \"" + name + "\"");
        step.freqs.push_back(hz);
      }
      // Catches a token such as ":2", which would otherwise pass as a rest.
      if (step.freqs.empty()) bad("bad note");
    }
    steps.push_back(step);
  }
  return steps;
}

// Adds the notes of one sequence; returns its written end in seconds.
double parseSequence(const json& s, const std::string& where, const json& recipe,
                     double recipeTempo, uint64_t seedBase, std::vector<Voice>& out,
                     double& soundingEnd) {
  checkKeys(s, where,
            {"instrument", "notes", "play", "start", "repeat", "tempo", "transpose", "gate"});
  Voice inst;
  if (auto it = s.find("instrument"); it != s.end()) {
    std::string w = at(where, "instrument");
    checkKeys(*it, w,
              {"wave", "volume", "attack", "decay", "sustain", "release", "curve", "duty",
               "lowpass", "lowpassTo", "highpass", "tremolo", "vibrato", "seed"});
    parseTimbre(*it, w, inst);
  }
  double tempo = number(s, "tempo", where, recipeTempo, 1, 1000);
  double start = number(s, "start", where, 0, 0, kMaxSeconds);
  int repeat = static_cast<int>(number(s, "repeat", where, 1, 1, 1000));
  // Semitones as a frequency factor: 12 gives 2, -12 gives 0.5.
  double transpose = std::pow(2.0, number(s, "transpose", where, 0, -48, 48) / 12.0);
  double gate = number(s, "gate", where, 1, 0.01, 16);

  std::vector<Step> steps;
  bool hasNotes = s.contains("notes"), hasPlay = s.contains("play");
  // Equal means both or neither; exactly one of them must be given.
  if (hasNotes == hasPlay) fail(where, "needs either notes or play");
  if (hasNotes) {
    steps = parseNotes(s["notes"], at(where, "notes"));
  } else {
    std::vector<std::string> names;
    const json& play = s["play"];
    if (play.is_string()) {
      std::istringstream in(play.get<std::string>());
      for (std::string n; in >> n;) names.push_back(n);
    } else if (play.is_array()) {
      for (const json& n : play) {
        if (!n.is_string()) fail(at(where, "play"), "must list pattern names");
        names.push_back(n.get<std::string>());
      }
    } else {
      fail(at(where, "play"), "must list pattern names");
    }
    const json* patterns = recipe.contains("patterns") ? &recipe["patterns"] : nullptr;
    for (const std::string& n : names) {
      if (!patterns || !patterns->contains(n)) fail(at(where, "play"), "no pattern \"" + n + "\"");
      auto more = parseNotes((*patterns)[n], "patterns." + n);
      // Tested before the insert, so a long list of patterns stops before the steps pile up in
      // memory.
      if (steps.size() + more.size() > size_t(kMaxSteps))
        fail(at(where, "play"), "plays more than " + std::to_string(kMaxSteps) + " steps");
      steps.insert(steps.end(), more.begin(), more.end());
    }
  }
  if (steps.empty()) fail(where, "has no notes");
  // Rests make no voices, so the limit on voices alone would not bound this walk. For example, 300
  // steps repeated 1000 times make 300000 and are refused.
  if (double(steps.size()) * repeat > double(kMaxSteps))
    fail(where, "walks " + std::to_string(long(steps.size()) * repeat) +
                    " steps with its repeats (rests included), more than " +
                    std::to_string(kMaxSteps));

  // Seconds per beat: 0.5 at tempo 120.
  const double beat = 60.0 / tempo;
  double t = start;
  uint64_t n = 0;
  for (int r = 0; r < repeat; ++r) {
    for (const Step& step : steps) {
      for (double hz : step.freqs) {
        Voice v = inst;
        v.hasFreq = true;
        v.freq = hz * transpose;
        v.start = t;
        // The gate changes how long a note sounds, not when the next one starts. At tempo 120, 2
        // beats with gate 0.5 sound for 0.5 s, and the next step still comes after 1 s.
        v.duration = step.beats * beat * gate;
        v.slideTime = v.duration;
        v.volume *= step.velocity;
        // n runs on through chords and repeats, so a repeated noise note does not sound identical.
        v.seed = inst.seed ? mixSeed(inst.seed, n) : mixSeed(seedBase, n);
        ++n;
        // A gate above 1 can carry a note past the written end, so the two ends are kept apart.
        soundingEnd = std::max(soundingEnd, v.start + v.duration);
        out.push_back(v);
        if (out.size() > kMaxEvents) fail(where, "too many notes");
      }
      // Moves once per step, after its notes, so that a chord starts together and a rest still
      // takes its time.
      t += step.beats * beat;
    }
  }
  return t;
}

// PolyBLEP smooths the jumps of square and saw so high notes do not alias into whistles.
double blep(double phase, double inc) {
  // A wave that does not advance has no jump to smooth, and the divisions below need inc above 0.
  if (inc <= 0) return 0;
  // Just after the jump the correction rises from -1 to 0 over one sample's advance.
  if (phase < inc) {
    double x = phase / inc;
    return x + x - x * x - 1.0;
  }
  // Just before the jump it rises from 0 to 1. Added to a square's rising edge, this makes both
  // sides meet at 0 instead of leaping from -1 to 1.
  if (phase > 1.0 - inc) {
    double x = (phase - 1.0) / inc;
    return x * x + x + x + 1.0;
  }
  return 0;
}

// The share of the gap to its input that the filter closes in one sample: about 0.13 for 1000 Hz
// at 44100, nearing 1 as the cutoff rises.
double onePole(double cutoff, int rate) { return 1.0 - std::exp(-kTwoPi * cutoff / rate); }

// Pitch, envelope and filter sweeps change slowly: they are computed every kControl samples and
// interpolated in between, which keeps pow/exp/sin out of the per-sample loop.
constexpr long kControl = 16;

struct Control {
  double freq, env, lpCoef;
};

Control controlAt(const Voice& v, double t, int rate) {
  Control c{v.freq, 1, 1};
  // The slide is even in pitch, not in Hz: halfway from 220 to 880 it stands at 440. The min holds
  // the target once slideTime has passed.
  if (v.freqTo > 0) c.freq *= std::pow(v.freqTo / v.freq, std::min(t / v.slideTime, 1.0));
  // The sine starts at 0 when the delay ends, so the pitch does not jump as the vibrato sets in.
  if (v.vibDepth > 0 && t >= v.vibDelay)
    c.freq *= std::pow(2.0, v.vibDepth / 12.0 * std::sin(kTwoPi * v.vibRate * (t - v.vibDelay)));

  // With an attack of 0 this test fails from the start, which also avoids dividing by 0; decay
  // works the same way.
  if (t < v.attack) {
    c.env = t / v.attack;
  } else if (t < v.attack + v.decay) {
    c.env = 1.0 - (1.0 - v.sustain) * (t - v.attack) / v.decay;
  } else {
    c.env = v.sustain;
  }
  // The release is counted back from the end, within the duration, and scales whatever level
  // attack and decay left. With duration 1 and release 0.25, the factor at 0.9 s is 0.4. A note
  // shorter than its release therefore starts below full level.
  if (v.release > 0 && t > v.duration - v.release)
    c.env *= std::max(0.0, (v.duration - t) / v.release);
  // Bends the whole envelope, release included: a level of 0.5 becomes 0.25 at curve 2, and 0 and
  // 1 stay put.
  if (v.curve != 1) c.env = std::pow(c.env, v.curve);
  // Swings between 1 and 1 - tremDepth, starting at 1, so tremolo only ever lowers the level.
  if (v.tremDepth > 0) c.env *= 1.0 - v.tremDepth * 0.5 * (1.0 - std::cos(kTwoPi * v.tremRate * t));

  if (v.lowpass > 0) {
    double cutoff = v.lowpass;
    // Unlike the pitch slide, this sweep is spread over the voice's whole duration.
    if (v.lowpassTo > 0) cutoff *= std::pow(v.lowpassTo / v.lowpass, std::min(t / v.duration, 1.0));
    c.lpCoef = onePole(cutoff, rate);
  }
  return c;
}

// Adds the voice to what `mix` already holds, so voices may be rendered one after another into the
// same buffer.
void render(const Voice& v, std::vector<float>& mix, int rate, bool loop) {
  const long total = static_cast<long>(mix.size());
  const long first = std::lround(v.start * rate);
  // At least one sample, however short the note.
  const long length = std::max(1L, std::lround(v.duration * rate));
  const double dt = 1.0 / rate;
  Rng rng(v.seed);
  double phase = v.wave == Wave::Triangle ? 0.25 : 0.0;  // start every wave at zero
  double noiseA = 0, noiseB = rng.bipolar();
  double lp1 = 0, lp2 = 0, hpOut = 0, hpIn = 0;
  const double hpCoef = v.highpass > 0 ? 1.0 / (1.0 + kTwoPi * v.highpass * dt) : 0;
  // `from` is filled at the first sample, where k is 0 and the state for time 0 moves over from
  // `to`.
  Control from{}, to = controlAt(v, 0, rate);

  for (long i = 0; i < length; ++i) {
    long index = first + i;
    // Past the end, a plain sound is cut off, while a loop carries the tail on at its beginning,
    // so the seam is not heard as a break in the note.
    if (index >= total) {
      if (!loop || total == 0) break;
      index %= total;
    }
    const long k = i % kControl;
    if (k == 0) {
      from = to;
      // Looks one block ahead, but not beyond the voice's end; the samples in between are blended
      // from the two states.
      to = controlAt(v, std::min(static_cast<double>(i + kControl) * dt, v.duration), rate);
    }
    const double w = static_cast<double>(k) / kControl;
    const double f = from.freq + (to.freq - from.freq) * w;
    const double env = from.env + (to.env - from.env) * w;
    // No more than half a cycle per sample, the highest pitch the rate can carry. A transposed
    // note can ask for more.
    const double inc = std::min(f * dt, 0.5);

    double s = 0;
    switch (v.wave) {
      case Wave::Sine:
        s = std::sin(kTwoPi * phase);
        break;
      case Wave::Square:
        // Two jumps to smooth: the rise at phase 0 and the fall at phase `duty`. The second call
        // shifts the phase so that the fall lies at 0.
        s = (phase < v.duty ? 1.0 : -1.0) + blep(phase, inc) -
            blep(std::fmod(phase + 1.0 - v.duty, 1.0), inc);
        break;
      case Wave::Triangle:
        s = 1.0 - 4.0 * std::fabs(phase - 0.5);
        break;
      case Wave::Saw:
        s = 2.0 * phase - 1.0 - blep(phase, inc);
        break;
      case Wave::Noise:
        // Pitched noise runs in straight lines between random values, with a new one each cycle,
        // so freq sets how coarse it is.
        s = v.hasFreq ? noiseA + (noiseB - noiseA) * phase : rng.bipolar();
        break;
    }
    phase += inc;
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      // The old target becomes the new start, which keeps the line unbroken.
      if (v.wave == Wave::Noise) noiseA = noiseB, noiseB = rng.bipolar();
    }

    if (v.lowpass > 0) {
      const double a = from.lpCoef + (to.lpCoef - from.lpCoef) * w;
      // Two equal one-pole filters in a row, for a steeper cut than one gives.
      lp1 += a * (s - lp1);
      lp2 += a * (lp1 - lp2);
      s = lp2;
    }
    if (v.highpass > 0) {
      // Follows the change of the input and lets the output sink back towards 0, so slow movement
      // is lost and fast movement passes.
      hpOut = hpCoef * (hpOut + s - hpIn);
      hpIn = s;
      s = hpOut;
    }
    mix[static_cast<size_t>(index)] += static_cast<float>(s * env * v.volume);
  }
}

// Adds delayed repeats on top of the dry sound, which keeps its level. Costing calls it with an
// empty buffer to have the fields checked, so the checks must stay ahead of the early return.
void applyEcho(const json& e, std::vector<float>& mix, int rate, bool loop) {
  const std::string where = "echo";
  checkKeys(e, where, {"delay", "feedback", "mix"});
  const double delay = number(e, "delay", where, 0.3, 0.005, 5);
  const double feedback = number(e, "feedback", where, 0.3, 0, 0.95);
  const double wet = number(e, "mix", where, 0.25, 0, 1);
  const size_t n = mix.size();
  const size_t d = static_cast<size_t>(std::lround(delay * rate));
  if (n == 0 || d == 0) return;
  std::vector<double> echo(n, 0.0);
  if (loop) {
    // A loop's echo is periodic: run laps until the ring's own feedback has died out.
    const double echoesPerLap = static_cast<double>(n) / static_cast<double>(d);
    int laps = 2;
    // Counts the repeats needed to fall to 1e-4, in laps. With feedback 0.3 that is about 7.7
    // repeats; at 10 echoes a lap it rounds up to one more lap, 3 in all.
    if (feedback > 0)
      laps += static_cast<int>(std::ceil(std::log(1e-4) / std::log(feedback) / echoesPerLap));
    for (int lap = 0; lap < laps; ++lap)
      for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping below 0, and d % n
        // covers a delay longer than the loop: with n 100 and d 130, sample 10 reads sample 80.
        size_t j = (i + n - d % n) % n;
        echo[i] = mix[j] + feedback * echo[j];
      }
  } else {
    // Samples before the first delay have nothing to repeat and keep an echo of 0.
    for (size_t i = d; i < n; ++i) echo[i] = mix[i - d] + feedback * echo[i - d];
  }
  for (size_t i = 0; i < n; ++i) mix[i] += static_cast<float>(wet * echo[i]);
}

}  // namespace

// `samples` counts those of all channels together: 88200 samples in 2 channels at 44100 last 1 s.
float pcmSeconds(size_t samples, int channels, int sampleRate) {
  if (sampleRate <= 0 || channels <= 0) return 0;
  return static_cast<float>(samples) / static_cast<float>(channels) /
         static_cast<float>(sampleRate);
}

float PcmBuffer::seconds() const { return pcmSeconds(samples.size(), channels, sampleRate); }

namespace {
// What a recipe would make, found without rendering it.
struct Cost {
  double voiceSeconds = 0;  // see the budget in Synth.h
  size_t samples = 0;       // as many as the rendered clip holds
};
PcmBuffer synthesizeOrCost(const json& recipe, int sampleRate, const std::atomic<bool>* cancel,
                           Cost* cost);
}  // namespace

PcmBuffer synthesize(const json& recipe, int sampleRate, const std::atomic<bool>* cancel) {
  return synthesizeOrCost(recipe, sampleRate, cancel, nullptr);
}

namespace {
// With `cost`: only what rendering would cost and make, nothing rendered.
PcmBuffer synthesizeOrCost(const json& recipe, int sampleRate, const std::atomic<bool>* cancel,
                           Cost* cost) {
  if (sampleRate < 8000 || sampleRate > 192000)
    fail("sampleRate", "must be between 8000 and 192000");
  checkKeys(recipe, "",
            {"loop", "duration", "tempo", "gain", "normalize", "echo", "voices", "patterns",
             "sequences"});
  PcmBuffer pcm;
  pcm.sampleRate = sampleRate;
  pcm.loop = flag(recipe, "loop", "");
  const double tempo = number(recipe, "tempo", "", 120, 1, 1000);

  if (auto it = recipe.find("patterns"); it != recipe.end() && !it->is_object())
    fail("patterns", "must be an object of note strings");

  std::vector<Voice> voices;
  double writtenEnd = 0, soundingEnd = 0;
  auto list = [&](const char* key) -> const json* {
    auto it = recipe.find(key);
    if (it == recipe.end()) return nullptr;
    if (!it->is_array()) fail(key, "must be a list");
    return &*it;
  };
  if (const json* vs = list("voices")) {
    for (size_t i = 0; i < vs->size(); ++i) {
      size_t before = voices.size();
      // The default seed depends on the place in the list, so two noise voices differ. Inserting a
      // voice before others changes their noise unless they name a seed.
      parseVoice((*vs)[i], "voices[" + std::to_string(i) + "]", mixSeed(11, i), voices);
      // A scatter adds many voices at once, so the end is taken over all that this entry added.
      for (size_t k = before; k < voices.size(); ++k)
        writtenEnd = std::max(writtenEnd, voices[k].start + voices[k].duration);
    }
  }
  if (const json* ss = list("sequences")) {
    for (size_t i = 0; i < ss->size(); ++i)
      writtenEnd =
          std::max(writtenEnd, parseSequence((*ss)[i], "sequences[" + std::to_string(i) + "]",
                                             recipe, tempo, mixSeed(23, i), voices, soundingEnd));
  }
  // Sequences of nothing but rests end here too.
  if (voices.empty()) fail("recipe", "has no voices or sequences");

  // A loop keeps to its written length so that it repeats in time, and notes ringing past it wrap
  // round. Four beats at tempo 120 whose last one-beat note has gate 2 loop at 2 s, but last 2.5 s
  // when played once.
  double length = pcm.loop ? writtenEnd : std::max(writtenEnd, soundingEnd);
  // A written duration overrides both ends, shorter or longer.
  if (recipe.contains("duration")) length = number(recipe, "duration", "", 0, 0.001, kMaxSeconds);
  if (length > kMaxSeconds) fail("duration", "sound is longer than 120 seconds");

  // The rendering's cost: each voice as far as it sounds within the sound
  // (a looping one wraps round, so its whole length).
  double voiceSeconds = 0;
  // A voice that starts after the end of a plain sound counts as 0, not as a negative length.
  for (const Voice& v : voices)
    voiceSeconds += pcm.loop ? v.duration : std::max(0.0, std::min(v.duration, length - v.start));
  if (voiceSeconds > kMaxVoiceSeconds)
    fail("voices", "render " + std::to_string(long(voiceSeconds)) +
                       " seconds of voice in all, more than " +
                       std::to_string(long(kMaxVoiceSeconds)));
  const size_t samples = static_cast<size_t>(std::lround(length * sampleRate));
  if (cost) {
    // Every field checked as rendering would check it, nothing rendered.
    std::vector<float> none;
    if (auto it = recipe.find("echo"); it != recipe.end())
      applyEcho(*it, none, sampleRate, pcm.loop);
    number(recipe, "gain", "", 1, 0, 100);
    if (recipe.contains("normalize")) number(recipe, "normalize", "", 1, 0.01, 1);
    cost->voiceSeconds = voiceSeconds;
    cost->samples = samples;
    // The buffer returned here holds no samples; the caller reads the Cost instead.
    return pcm;
  }
  std::vector<float> mix(samples, 0.0f);
  for (const Voice& v : voices) {
    // Looked at between voices, so a cancel waits for the voice in progress. Relaxed order is
    // enough because the flag guards no other data.
    if (cancel && cancel->load(std::memory_order_relaxed)) throw SynthError("cancelled");
    render(v, mix, sampleRate, pcm.loop);
  }
  // Runs before gain and normalising, so that the peak measured below includes the echoes.
  if (auto it = recipe.find("echo"); it != recipe.end()) applyEcho(*it, mix, sampleRate, pcm.loop);

  const double gain = number(recipe, "gain", "", 1, 0, 100);
  float peak = 0;
  for (float& s : mix) {
    s *= static_cast<float>(gain);
    peak = std::max(peak, std::fabs(s));
  }
  // Silence has no peak to divide by and is left as it is. With normalize 0.8 and a peak of 2 the
  // scale is 0.4, so a gain above 0 has no lasting effect when normalize is given.
  if (recipe.contains("normalize") && peak > 0) {
    const float scale = static_cast<float>(number(recipe, "normalize", "", 1, 0.01, 1)) / peak;
    for (float& s : mix) s *= scale;
  }
  // Without normalize, summed voices can pass full scale; they are cut flat here.
  for (float& s : mix) s = std::clamp(s, -1.0f, 1.0f);
  pcm.samples = std::move(mix);
  return pcm;
}
}  // namespace

namespace {
PcmBuffer synthesizeText(const std::string& text, const std::string& path, int sampleRate,
                         const std::atomic<bool>* cancel) {
  // Measured on the raw text, before the parser builds a tree from it.
  if (jsonDepth(text, kMaxJsonDepth) > kMaxJsonDepth)
    throw SynthError(path + ": nested deeper than " + std::to_string(kMaxJsonDepth));
  json recipe;
  try {
    recipe = json::parse(text);
  } catch (const json::exception& e) {
    throw SynthError(path + ": " + e.what());
  }
  try {
    return synthesize(recipe, sampleRate, cancel);
  } catch (const SynthError& e) {
    // synthesize() knows only the field, so the path is put in front here, as in "a.json:
    // voices[2].freq: is required".
    throw SynthError(path + ": " + e.what());
  } catch (const std::bad_alloc&) {
    throw SynthError(path + ": not enough memory to synthesise it");
  }
}
}  // namespace

PcmBuffer synthesizeFile(const std::string& path, int sampleRate) {
  std::string text, why;
  if (!readRegularFile(path, kMaxSceneFileBytes, text, why)) throw SynthError(path + ": " + why);
  return synthesizeText(text, path, sampleRate, nullptr);
}

PcmBuffer synthesizeFolderFile(const std::string& folder, const std::string& path, int sampleRate,
                               const std::atomic<bool>* cancel) {
  std::string text, why;
  if (!readFolderFile(folder, path, kMaxSceneFileBytes, text, why))
    throw SynthError(path + ": " + why);
  return synthesizeText(text, path, sampleRate, cancel);
}

namespace {
// Reads and checks as the rendering path does, but stops at the cost, so a recipe's length is
// known without the time and memory of its samples.
Cost recipeCost(const std::string& folder, const std::string& path, int sampleRate) {
  std::string text, why;
  if (!readFolderFile(folder, path, kMaxSceneFileBytes, text, why))
    throw SynthError(path + ": " + why);
  if (jsonDepth(text, kMaxJsonDepth) > kMaxJsonDepth)
    throw SynthError(path + ": nested deeper than " + std::to_string(kMaxJsonDepth));
  Cost cost;
  try {
    synthesizeOrCost(json::parse(text), sampleRate, nullptr, &cost);
  } catch (const SynthError& e) {
    throw SynthError(path + ": " + e.what());
  } catch (const std::exception& e) {
    throw SynthError(path + ": " + e.what());
  }
  return cost;
}
}  // namespace

double recipeVoiceSeconds(const std::string& folder, const std::string& path) {
  // The rate only has to be a valid one here, as voice seconds do not depend on it.
  return recipeCost(folder, path, 44100).voiceSeconds;
}

// Rounded by the same line that sizes the rendered buffer, so the count matches a clip made at the
// same rate.
size_t recipeSamples(const std::string& folder, const std::string& path, int sampleRate) {
  return recipeCost(folder, path, sampleRate).samples;
}

void writeWav16(const PcmBuffer& pcm, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  if (!out) throw SynthError(path + ": cannot write");
  auto put = [&](uint32_t v, int bytes) {
    // Lowest byte first, as WAV requires: 44100, which is AC44 in hex, goes out as 44 AC.
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
  const uint32_t channels = static_cast<uint32_t>(pcm.channels);
  const uint32_t rate = static_cast<uint32_t>(pcm.sampleRate);
  out.write("RIFF", 4);
  // The bytes that follow this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
  // chunk's header, then the samples.
  put(36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  put(16, 4);
  put(1, 2);  // integer PCM
  put(channels, 2);
  put(rate, 4);
  // Bytes per second, followed by the bytes of one sample across all channels and then the bits of
  // a single one.
  put(rate * channels * 2, 4);
  put(channels * 2, 2);
  put(16, 2);
  out.write("data", 4);
  put(dataBytes, 4);
  for (float s : pcm.samples) {
    // Scaled by 32767 on both sides, so -1 becomes -32767 and 1 still fits in 16 bits.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    // Going through the 16-bit types keeps the two's complement pattern of a negative sample: -1
    // is written as FF FF.
    put(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))), 2);
  }
  if (!out) throw SynthError(path + ": write failed");
}

}  // namespace kf
