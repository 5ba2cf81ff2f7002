// Kills the game with SIGKILL at random moments of the story's chapters 15 to 26 (room 5's fire,
// the house's year and its sections), again and again on one data folder, and after every kill
// checks what a player would find on the next start: a save that parses, holding whole numbers
// and a chapter the story has, and the story scene opening at that stored chapter with the hero
// on screen. Each run starts from what the last kill left, as the game would after a crash.
//
//   kf_story_kill_soak --bin KETTLEFERN --content DIR --plays DIR [--kills N] [--seed S]
//                      [--dir FOLDER]
//
// The runs are the playthroughs of those chapters (tests/play) and, for every chapter from 15 to
// 26, a player who presses everything and skips to the next chapter until 27. A run is killed at a
// random moment of the time it takes whole (measured once, run to its end), mostly past the
// program's start. The seed is printed first. Exit status 0: every check held.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "story/PlayerScr.h"
#include "story/roomScr.h"

namespace fs = std::filesystem;

namespace {

// The playthroughs of chapters 15 to 19 that write the fire, the year and the chapters.
const char* const kPlays[] = {"room5_ch15",    "room5_ch16", "room5_ch17",
                              "room5_ch18",    "room5_en",   "house_ch19_en",
                              "house_ch19_ru", "house_year", "room5_fire_kept"};
constexpr int kFirstChapter = 15, kLastChapter = 26, kMaxChapter = 35;

struct Run {
  std::string name, file;
  std::vector<std::string> extra;  // the options of the script's "#!" line
  double seconds = -1;             // a whole run, once measured
};

// From chapter `from` to 27: the pad, the switch and the restart pressed, then the help's skip.
std::string skipScript(int from) {
  std::string s = "pref progress " + std::to_string(from) + "\nload 1\nwait 10\nrepeat " +
                  std::to_string(kLastChapter + 1 - from) + "\n";
  s += "tap screen 0.099 0.843\ntap screen 0.234 0.843\ntap screen 0.901 0.843\n"
       "keydown right\nwait 5\nkeyup right\nkey up\n"
       "tap screen 0.052 0.093\nkey left\ntap screen 0.052 0.093\ntap screen 0.135 0.093\n"
       "wait 10\ntap =RoomUI.clkHelp\ntap =RoomUI.clkHelpSkip\nwait 10\nend\n";
  return s;
}

std::vector<std::string> firstLineOptions(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> words;
  if (line.rfind("#!", 0) != 0) return words;
  size_t i = 2;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t j = line.find(' ', i);
    if (j == std::string::npos) j = line.size();
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

pid_t start(const std::string& bin, const std::string& dir, const Run& run) {
  std::vector<std::string> args = {bin,      "--headless", "--data-dir", dir,
                                   "--seed", "1",          "--script",   run.file};
  args.insert(args.end(), run.extra.begin(), run.extra.end());
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, 1);
  ::dup2(null, 2);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::execv(bin.c_str(), argv.data());
  ::_exit(127);
}

// Empty: the save may be found so. Else what is wrong. `stored` gets its keys.
std::string checkSave(const std::string& dir, std::map<std::string, int>& stored) {
  stored.clear();
  if (fs::exists(dir + "/prefs.json.bad")) return "a damaged save was kept";
  int leftovers = 0;
  for (auto& e : fs::directory_iterator(dir))
    leftovers += e.path().filename().string().rfind("prefs.json.tmp", 0) == 0;
  if (leftovers > 1) return std::to_string(leftovers) + " temporary files are left";
  const fs::path file = fs::path(dir) / "prefs.json";
  if (!fs::exists(file)) return {};
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    return std::string("the save does not parse: ") + e.what() + "\n" + text;
  }
  if (!j.is_object()) return "the save is not an object:\n" + text;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_number_integer()) return "key " + it.key() + " is not a whole number";
    stored[it.key()] = it.value().get<int>();
  }
  const int progress = stored.count("progress") ? stored["progress"] : 0;
  if (progress < 0 || progress > kMaxChapter) return "no such chapter: " + text;
  if (stored.count("fire") && stored["fire"] != 0 && stored["fire"] != 1)
    return "the fire is neither out nor lit: " + text;
  if (stored.count("year") && stored["year"] < 0) return "a year before the calendar: " + text;
  return {};
}

int thisYear() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_year + 1900;
}

// In a child of its own (the game's statics start clean): the story opened on the save as the
// next start would open it. Exit status 0, or 1 with what is wrong on stderr.
[[noreturn]] void resume(const std::string& content, const std::string& dir,
                         const std::map<std::string, int>& stored) {
  auto get = [&](const char* key) {
    auto it = stored.find(key);
    return it == stored.end() ? 0 : it->second;
  };
  auto fail = [](const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::fflush(stderr);
    ::_exit(1);
  };
  {
    kf::Engine engine;
    engine.prefs = kf::Prefs(dir);
    if (!engine.prefs.saving()) fail("the save cannot be read");
    engine.loadBuildList(content);
    resetGameState();
    MyConst::sound = 0;
    if (!engine.loadSceneNow(1)) fail("the story scene does not open");
    for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60);
    const int want = get("progress");
    // Chapter 19 with a year on the stone later than today's: she is back at once (20).
    const bool back = want == 19 && get("year") > thisYear();
    if (roomScr::progress != want && !(back && roomScr::progress == 20))
      fail("the story opened at chapter " + std::to_string(roomScr::progress) +
           ", the save holds " + std::to_string(want));
    PlayerScr* hero = PlayerScr::instance;
    if (!kf::alive(hero) || !hero->object->activeInHierarchy())
      fail("no hero at chapter " + std::to_string(want));
    kf::Camera* cam = engine.mainCamera();
    if (!cam) fail("no camera at chapter " + std::to_string(want));
    const kf::Vec3 p = hero->object->position();
    if (!cam->viewport().contains(cam->worldToScreen(p.xy())))
      fail("the hero is off the screen at chapter " + std::to_string(want) + " (" +
           std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
  }
  std::fflush(stderr);
  ::_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  long kills = 300;
  unsigned seed = std::random_device{}();
  std::string bin, content, plays, dir;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--kills") {
      kills = std::atol(next().c_str());
    } else if (a == "--seed") {
      seed = unsigned(std::strtoul(next().c_str(), nullptr, 10));
    } else if (a == "--bin") {
      bin = next();
    } else if (a == "--content") {
      content = next();
    } else if (a == "--plays") {
      plays = next();
    } else if (a == "--dir") {
      dir = next();
    } else {
      bin.clear();
      break;
    }
  }
  if (bin.empty() || content.empty() || plays.empty()) {
    std::fprintf(stderr,
                 "usage: %s --bin KETTLEFERN --content DIR --plays DIR [--kills N] [--seed S] "
                 "[--dir FOLDER]\n",
                 argv[0]);
    return 2;
  }
  std::printf("seed %u, %ld kills\n", seed, kills);
  std::fflush(stdout);
  const bool ownDir = dir.empty();
  if (ownDir) {
    std::string tmpl = (fs::temp_directory_path() / "kf-story-kill-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
      std::perror("mkdtemp");
      return 1;
    }
    dir = tmpl;
  }
  const std::string data = dir + "/data";
  fs::create_directories(data);

  std::vector<Run> runs;
  for (const char* name : kPlays) {
    Run r{name, plays + "/" + name + ".play", {}, -1};
    r.extra = firstLineOptions(r.file);
    runs.push_back(r);
  }
  for (int ch = kFirstChapter; ch <= kLastChapter; ++ch) {
    Run r{"skip from " + std::to_string(ch), dir + "/skip" + std::to_string(ch) + ".play", {}, -1};
    std::ofstream(r.file) << skipScript(ch);
    runs.push_back(r);
  }

  // The program's start (loading the content) before a script's first line: a kill there finds
  // the save as the last run left it, so most kills come after it.
  Run empty{"an empty script", dir + "/empty.play", {}, -1};
  std::ofstream(empty.file) << "wait 1\n";
  const auto s0 = std::chrono::steady_clock::now();
  if (int status = 0; ::waitpid(start(bin, dir + "/scratch", empty), &status, 0) < 0 ||
                      !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the program does not run an empty script (status %d)\n", status);
    return 1;
  }
  const double startup =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count();

  std::mt19937 rng(seed);
  std::map<std::string, int> stored;
  std::map<int, int> resumedAt;  // chapter: how many resumes
  long killed = 0;
  for (long k = 1; k <= kills; ++k) {
    Run& run = runs[std::uniform_int_distribution<size_t>(0, runs.size() - 1)(rng)];
    if (run.seconds < 0) {
      // Its first time: played to the end on a fresh folder, where it must pass, which measures it.
      const std::string fresh = dir + "/fresh";
      fs::remove_all(fresh);
      int status = 0;
      const auto t0 = std::chrono::steady_clock::now();
      ::waitpid(start(bin, fresh, run), &status, 0);
      run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: the script fails on a fresh data folder (status %d)\n",
                     run.name.c_str(), status);
        return 1;
      }
    }
    // On what the last kill left a script's checks may fail: it then ends before the kill.
    pid_t pid = start(bin, data, run);
    if (pid < 0) {
      std::perror("fork");
      return 1;
    }
    const double from = k % 4 == 0 ? 0 : std::min(startup * 0.9, run.seconds);
    const double delay = std::uniform_real_distribution<double>(from, run.seconds)(rng);
    std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    killed += WIFSIGNALED(status);
    const std::string when = "killed after " + std::to_string(int(delay * 1000)) + " ms";
    if (std::string why = checkSave(data, stored); !why.empty()) {
      std::fprintf(stderr, "seed %u, run %ld (%s, %s): %s\n", seed, k, run.name.c_str(),
                   when.c_str(), why.c_str());
      return 1;
    }
    pid_t r = ::fork();
    if (r == 0) resume(content, data, stored);
    ::waitpid(r, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "seed %u, run %ld (%s, %s): the resume failed (status %d); save in %s\n",
                   seed, k, run.name.c_str(), when.c_str(), status, data.c_str());
      return 1;
    }
    ++resumedAt[stored.count("progress") ? stored["progress"] : 0];
  }
  std::printf("%ld kills; every save parsed and the story resumed at its stored chapter:", killed);
  for (auto& [chapter, n] : resumedAt) std::printf(" %d (%dx)", chapter, n);
  std::printf("\n");
  if (ownDir) fs::remove_all(dir);
  return killed > 0 ? 0 : 1;
}
