// A play recorded in a real window and replayed headless. The program a
// player starts runs with --record on a virtual display; its input comes
// through SDL's own queue (SDL_PushEvent), as a keyboard's and a mouse's do:
// the hero walks and jumps in chapter 4, a tap, the brightness and date keys,
// a tilt held. Then the recording plays headless and must hold every check it
// wrote, and a recording made to drift (the hero let walk half a second
// longer) must fail at a check.
//
// Usage: kf_record_window KETTLEFERN CONTENT WORKDIR (run by record_window.sh under xvfb-run).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/services/Prefs.h"

namespace fs = std::filesystem;

namespace {

SDL_Event keyEvent(bool down, SDL_Scancode sc) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
  return e;
}

SDL_Event mouseMove(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event mouseButton(bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int fails = 0;
void expectThat(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "FAILED: %s\n", what.c_str());
  ++fails;
}

// Runs a command; its status, and what it printed in `out`.
int shell(const std::string& cmd, std::string& out) {
  out.clear();
  FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int st = ::pclose(p);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s KETTLEFERN CONTENT WORKDIR\n", argv[0]);
    return 2;
  }
  const std::string bin = argv[1], content = argv[2];
  const fs::path work = argv[3];
  fs::create_directories(work / "data");
  const fs::path rec = work / "play.rec";
  fs::remove(rec);
  // Chapter 4 of the story: the arrows walk the hero, Space jumps.
  kf::Prefs((work / "data").string()).set({{"progress", 4}, {"lang", 0}});

  // What the player does, by frame.
  std::map<long, std::vector<SDL_Event>> plan;
  plan[40] = {keyEvent(true, SDL_SCANCODE_RIGHT)};
  plan[100] = {keyEvent(false, SDL_SCANCODE_RIGHT)};
  plan[110] = {keyEvent(true, SDL_SCANCODE_SPACE)};
  plan[114] = {keyEvent(false, SDL_SCANCODE_SPACE)};
  plan[150] = {mouseMove(300, 200), mouseMove(320, 210)};
  plan[151] = {mouseButton(true, 320, 210)};
  plan[154] = {mouseButton(false, 330, 215)};
  plan[170] = {keyEvent(true, SDL_SCANCODE_F6), keyEvent(false, SDL_SCANCODE_F6)};
  plan[180] = {keyEvent(true, SDL_SCANCODE_F8), keyEvent(false, SDL_SCANCODE_F8)};
  plan[190] = {keyEvent(true, SDL_SCANCODE_L)};
  plan[220] = {keyEvent(false, SDL_SCANCODE_L)};
  plan[240] = {keyEvent(true, SDL_SCANCODE_LEFT), keyEvent(false, SDL_SCANCODE_LEFT)};
  plan[250] = {keyEvent(true, SDL_SCANCODE_LEFT)};
  plan[330] = {keyEvent(false, SDL_SCANCODE_LEFT), keyEvent(true, SDL_SCANCODE_U)};
  plan[331] = {keyEvent(false, SDL_SCANCODE_U)};

  ProgramHooks hooks;
  hooks.beforeEvents = [&](kf::Engine&, long n) {
    auto it = plan.find(n);
    if (it == plan.end()) return;
    for (SDL_Event ev : it->second) {
      ev.common.timestamp = SDL_GetTicks();
      if (SDL_PushEvent(&ev) != 1)
        expectThat(false, std::string("SDL_PushEvent: ") + SDL_GetError());
    }
  };
  std::vector<std::string> args = {
      "kettlefern", "--content", content,  "--data-dir", (work / "data").string(),
      "--scene",    "1",         "--lang", "en",         "--size",
      "1280x720",   "--frames",  "420",    "--record",   rec.string()};
  std::vector<char*> cargs;
  for (auto& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  int rc = runProgram(int(args.size()), cargs.data(), hooks);
  expectThat(rc == 0, "the recorded run exits 0, not " + std::to_string(rc));

  const std::string text = readAll(rec);
  for (const char* want :
       {"start seed 12345\n", "start scene 1\n", "start size 1280x720\n", "start lang en\n",
        "start pref progress 4\n", "keydown right\n", "keyup right\n", "keydown space\n",
        "pointer down screen 0.25 0.29166", "pointer move screen", "pointer up\n", "light ",
        "date ", "tilt ", "key left\n", "keydown left\n", "together\n",
        "and @PlayerScr.x == ", "# the recording ends at frame 420\n"})
    expectThat(text.find(want) != std::string::npos,
               std::string("the recording holds '") + want + "'");
  // The hero walked: his place differs between the checks.
  std::vector<std::string> xs;
  for (size_t at = 0; (at = text.find("@PlayerScr.x == ", at)) != std::string::npos; ++at)
    xs.push_back(text.substr(at + 16, text.find(' ', at + 16) - at - 16));
  expectThat(xs.size() >= 2 && xs.front() != xs.back(), "the hero moves between the checks");

  std::string out;
  int replay = shell(
      "'" + bin + "' --headless --content '" + content + "' --script '" + rec.string() + "'", out);
  expectThat(replay == 0,
             "the replay holds every check (status " + std::to_string(replay) + "):\n" + out);

  // A recording made to drift: the right key held half a second longer.
  std::string drifted = text;
  size_t at = drifted.find("keydown right\n");
  expectThat(at != std::string::npos, "the recording holds keydown right");
  if (at != std::string::npos) drifted.insert(at + 14, "wait 30\n");
  const fs::path bad = work / "drifted.rec";
  std::ofstream(bad) << drifted;
  int drift = shell(
      "'" + bin + "' --headless --content '" + content + "' --script '" + bad.string() + "'", out);
  expectThat(drift == 1 && out.find("expect failed: frame == ") != std::string::npos &&
                 out.find("@PlayerScr.x is") != std::string::npos,
             "the drifted replay fails at a check naming the hero:\n" + out);

  if (fails) {
    std::fprintf(stderr, "the recording:\n%s", text.c_str());
    return 1;
  }
  std::printf("recorded %zu bytes in a window, replayed headless, drift caught\n", text.size());
  return 0;
}
