// The monkey: writes a long random play script from a seed, a player who taps,
// drags, holds, presses keys, pauses, goes back, leaves and comes back, tilts
// the device, changes the brightness and the date and loads scenes, with no
// idea what any of it does. Only commands of the play-script language, so the
// engine knows nothing of it; the same seed always writes the same script.
//
//   kf_monkey --seed S --scene N --chunk K --frames F --content DIR
//       the script of chunk K of scene N's soak: F frames of play, the key
//       monkeyChunk written first, a `log monkey frame F` line every few
//       hundred frames and `log monkey done` at the end;
//   kf_monkey --content DIR --list-scenes
//       the build indices of content/build.json that hold a scene;
//   kf_monkey --check-save FILE [--keys A,B] [--chunk K]
//       fails unless FILE is an object of whole numbers holding every key
//       named and monkeyChunk == K; prints its keys, comma-separated.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// splitmix64: small, and the same numbers on every machine.
struct Rng {
  std::uint64_t s;
  std::uint64_t next() {
    std::uint64_t z = (s += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  long below(long n) { return long(next() % std::uint64_t(n)); }
  long between(long lo, long hi) { return lo + below(hi - lo + 1); }
  double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
  bool chance(double p) { return unit() < p; }
};

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

std::string point(Rng& r) { return "screen " + num(r.unit()) + " " + num(r.unit()); }

class Monkey {
 public:
  Monkey(Rng rng, std::vector<int> scenes) : r_(rng), scenes_(std::move(scenes)) {}

  std::string script(int scene, long chunk, long frames) {
    line("# monkey: scene " + std::to_string(scene) + ", chunk " + std::to_string(chunk) + ", " +
         std::to_string(frames) + " frames");
    line("pref monkeyChunk " + std::to_string(chunk), 0);
    while (used_ < frames) {
      step();
      if (used_ - lastLog_ >= 500) {
        line("log monkey frame {frame}", 0);
        lastLog_ = used_;
      }
    }
    letGo();
    line("log monkey done {frame}", 0);
    return out_.str();
  }

 private:
  void line(const std::string& s, long frames = 0) {
    out_ << s << '\n';
    used_ += frames;
  }

  void step() {
    // Weights out of 100: mostly touches and walking, now and then the device.
    long w = r_.below(100);
    if ((w -= 24) < 0) return line("tap " + point(r_), 3);
    if ((w -= 9) < 0) {
      long d = r_.between(1, 40);
      return line("drag " + point(r_) + " -> " + point(r_) + " over " + std::to_string(d), d + 2);
    }
    if ((w -= 6) < 0) {
      long d = r_.between(1, 90);
      return line("hold " + point(r_) + " " + std::to_string(d), d + 2);
    }
    if ((w -= 6) < 0) return fingers();
    if ((w -= 4) < 0) return pointer();
    if ((w -= 12) < 0) {
      static const char* keys[] = {"left", "right", "up", "space"};
      return line(std::string("key ") + keys[r_.below(4)], 1);
    }
    if ((w -= 9) < 0) return walk();
    // Back leaves the menu, which ends the run: rarer, so that a chunk plays on.
    if ((w -= 2) < 0) return r_.chance(0.05) ? line("key escape", 1) : wait(r_.between(1, 30));
    if ((w -= 3) < 0) return line("key pause", 1);
    if ((w -= 1) < 0) return line("key home", 1);
    if ((w -= 2) < 0) {
      line("focus lost", 1);
      wait(r_.between(1, 120));
      return line("focus gained", 1);
    }
    if ((w -= 3) < 0)
      return line("tilt " + num(r_.range(-1.5, 1.5)) + " " + num(r_.range(-1.5, 1.5)) + " " +
                      num(r_.range(-1.5, 1.5)),
                  1);
    if ((w -= 2) < 0) return line("light " + std::to_string(r_.between(0, 255)));
    if ((w -= 2) < 0) return date();
    if ((w -= 1) < 0 && !scenes_.empty()) {
      letGo();
      return line("load " + std::to_string(scenes_[r_.below(long(scenes_.size()))]), 1);
    }
    wait(r_.chance(0.1) ? r_.between(60, 400) : r_.between(1, 30));
  }

  void wait(long d) { line("wait " + std::to_string(d), d); }

  // Several fingers at once: each held one is its own touch.
  void fingers() {
    if (held_.size() < 3 && (held_.empty() || r_.chance(0.6))) {
      held_.push_back(point(r_));
      return line("press " + held_.back(), 1);
    }
    long i = r_.below(long(held_.size()));
    line("release " + held_[i], 1);
    held_.erase(held_.begin() + i);
  }

  // The primary pointer is finger 0, which a held press may be: let go first.
  void pointer() {
    letGo();
    line("pointer down " + point(r_), 1);
    for (long n = r_.between(0, 6); n > 0; --n) {
      line("pointer move " + point(r_), 1);
      if (r_.chance(0.3)) wait(r_.between(1, 10));
    }
    line("pointer up", 1);
  }

  void walk() {
    static const char* keys[] = {"left", "right", "up"};
    std::string k = keys[r_.below(3)];
    line("keydown " + k, 1);
    wait(r_.between(1, 120));
    if (r_.chance(0.3)) line("key up", 1);
    line("keyup " + k, 1);
  }

  void date() {
    if (r_.chance(0.5)) {
      long n = r_.chance(0.9) ? r_.between(1, 3) : r_.between(4, 500);
      return line(std::string("date ") + (r_.chance(0.5) ? "+" : "-") + std::to_string(n) + "y");
    }
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int y = int(r_.between(1900, 2200)), m = int(r_.between(1, 12));
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int d = int(r_.between(1, days[m - 1] + (m == 2 && leap)));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    line(std::string("date ") + buf);
  }

  // Nothing stays held across a scene load or past the end.
  void letGo() {
    for (auto& h : held_) line("release " + h, 1);
    held_.clear();
  }

  Rng r_;
  std::vector<int> scenes_;
  std::vector<std::string> held_;
  std::ostringstream out_;
  long used_ = 0, lastLog_ = 0;
};

std::vector<int> sceneList(const std::string& content) {
  std::ifstream in(content + "/build.json");
  if (!in) throw std::runtime_error("cannot read " + content + "/build.json");
  auto j = nlohmann::json::parse(in);
  std::vector<int> out;
  const auto& scenes = j.at("scenes");
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].is_string() && !scenes[i].get<std::string>().empty()) out.push_back(int(i));
  return out;
}

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  for (std::string k; std::getline(ss, k, ',');)
    if (!k.empty()) out.push_back(k);
  return out;
}

int checkSave(const std::string& file, const std::string& keys, long chunk) {
  std::ifstream in(file);
  if (!in) {
    std::cerr << "save check: " << file << " is missing\n";
    return 1;
  }
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    std::cerr << "save check: " << file << " does not parse as an object\n";
    return 1;
  }
  std::string names;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_number_integer()) {
      std::cerr << "save check: " << file << ": key " << it.key() << " is not a whole number\n";
      return 1;
    }
    names += (names.empty() ? "" : ",") + it.key();
  }
  for (auto& k : split(keys))
    if (!j.contains(k)) {
      std::cerr << "save check: " << file << " lost the key " << k << '\n';
      return 1;
    }
  if (chunk >= 0 && (!j.contains("monkeyChunk") || j["monkeyChunk"] != chunk)) {
    std::cerr << "save check: " << file << ": monkeyChunk is not " << chunk << '\n';
    return 1;
  }
  std::cout << names << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t seed = 1;
  long scene = 0, chunk = -1, frames = 20000;
  std::string content = "content", save, keys;
  bool list = false;
  try {
    for (int i = 1; i < argc; ++i) {
      std::string a = argv[i];
      auto value = [&]() -> std::string {
        if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
        return argv[++i];
      };
      if (a == "--seed")
        seed = std::stoull(value());
      else if (a == "--scene")
        scene = std::stol(value());
      else if (a == "--chunk")
        chunk = std::stol(value());
      else if (a == "--frames")
        frames = std::stol(value());
      else if (a == "--content")
        content = value();
      else if (a == "--list-scenes")
        list = true;
      else if (a == "--check-save")
        save = value();
      else if (a == "--keys")
        keys = value();
      else
        throw std::runtime_error("unknown option " + a);
    }
    if (!save.empty()) return checkSave(save, keys, chunk);
    std::vector<int> scenes = sceneList(content);
    if (list) {
      for (int s : scenes) std::cout << s << '\n';
      return 0;
    }
    // One stream per seed, scene and chunk, so any chunk can be written alone.
    Rng mix{seed};
    std::uint64_t s = mix.next() ^ (std::uint64_t(scene) * 0x100000001b3ull);
    s = Rng{s}.next() ^ std::uint64_t(chunk < 0 ? 0 : chunk);
    std::cout << Monkey(Rng{s}, scenes).script(int(scene), chunk < 0 ? 0 : chunk, frames);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "kf_monkey: " << e.what() << '\n';
    return 2;
  }
}
