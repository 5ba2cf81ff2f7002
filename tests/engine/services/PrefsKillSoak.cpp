// Kills a writer of the persisted keys with SIGKILL at random moments, again and again, and checks
// after every kill that the save still parses and holds, for each key, a value between the last one
// the writer knew on the disk (flushed) and the last one it handed over; keys written together
// (one `set`) are never found apart. Each writer starts from what the last one left, as the game
// would after a crash, so loading a save left by a kill is tried as often as writing one.
//
//   kf_prefs_kill_soak [--kills N] [--seed S] [--dir FOLDER]
//
// The seed is printed first; the same seed gives the same kill moments (not the same kills: the
// machine decides how far each writer got). Exit status 0: every check held.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/services/Prefs.h"

namespace fs = std::filesystem;

namespace {

// What the writer has finished, seen by the parent after the kill.
struct Done {
  std::atomic<int> single{0}, batch{0};            // on the disk (flushed)
  std::atomic<int> singleAsked{0}, batchAsked{0};  // handed to the writer
  std::atomic<int> writes{0};
  std::atomic<bool> warned{false};
};

[[noreturn]] void writer(const std::string& dir, Done* done) {
  kf::log::setSink([done](kf::log::Level l, const std::string&) {
    if (l != kf::log::Level::Debug && l != kf::log::Level::Info) done->warned = true;
  });
  kf::Prefs p(dir);
  int single = p.getInt("single", 0), batch = p.getInt("batch", 0);
  // The writes go beside the caller, and flush waits until all are on the disk: flushed after
  // every third, so that a kill finds writes waiting and writes in flight too.
  for (int n = 1;; ++n) {
    done->singleAsked = single + 1;
    p.setInt("single", ++single);
    done->batchAsked = batch + 1;
    p.set({{"batch", ++batch}, {"batchCopy", batch}, {"batchNeg", -batch}});
    if (n % 3 == 0) {
      p.flush();
      done->single = single;
      done->batch = batch;
      done->writes += 2;
    }
  }
}

struct Checker {
  std::string dir;
  int single = 0, batch = 0;  // what the file held after the last kill

  // Empty: the file is as it may be. Else what is wrong.
  std::string check(const Done& done) {
    const fs::path file = fs::path(dir) / "prefs.json";
    if (done.warned) return "the writer warned";
    if (fs::exists(dir + "/prefs.json.bad")) return "a damaged file was kept";
    int leftovers = 0;
    for (auto& e : fs::directory_iterator(dir))
      leftovers += e.path().filename().string().rfind("prefs.json.tmp", 0) == 0;
    if (leftovers > 1) return std::to_string(leftovers) + " temporary files are left";
    if (!fs::exists(file)) {
      if (done.single || done.batch) return "the file is gone";
      return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    nlohmann::json j;
    try {
      j = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
      return std::string("the file does not parse: ") + e.what() + "\n" + text;
    }
    auto get = [&](const char* key, int def) {
      return j.contains(key) && j[key].is_number_integer() ? j[key].get<int>() : def;
    };
    const int s = get("single", 0), b = get("batch", 0);
    const int copy = get("batchCopy", 0), neg = get("batchNeg", 0);
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!it.value().is_number_integer()) return "key " + it.key() + " is not a whole number";
    if (j.size() > 4) return "keys nobody wrote:\n" + text;
    // At least what was flushed, at most what was handed over.
    if (s < done.single || s > done.singleAsked)
      return "single is " + std::to_string(s) + ", flushed " + std::to_string(done.single) +
             ", asked " + std::to_string(done.singleAsked);
    if (b < done.batch || b > done.batchAsked)
      return "batch is " + std::to_string(b) + ", flushed " + std::to_string(done.batch) +
             ", asked " + std::to_string(done.batchAsked);
    if (copy != b || neg != -b) return "the keys of one write were found apart:\n" + text;
    single = s;
    batch = b;
    return {};
  }
};

}  // namespace

int main(int argc, char** argv) {
  long kills = 50;
  unsigned seed = std::random_device{}();
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--kills" && i + 1 < argc) {
      kills = std::atol(argv[++i]);
    } else if (a == "--seed" && i + 1 < argc) {
      seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--kills N] [--seed S] [--dir FOLDER]\n", argv[0]);
      return 2;
    }
  }
  std::printf("seed %u, %ld kills\n", seed, kills);
  std::fflush(stdout);
  bool ownDir = dir.empty();
  if (ownDir) {
    std::string tmpl = (fs::temp_directory_path() / "kf-kill-soak-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
      std::perror("mkdtemp");
      return 1;
    }
    dir = tmpl;
  }
  fs::create_directories(dir);

  void* mem =
      ::mmap(nullptr, sizeof(Done), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mem == MAP_FAILED) {
    std::perror("mmap");
    return 1;
  }
  Done* done = new (mem) Done;
  std::mt19937 rng(seed);
  // Mostly early, often while the writer still loads; every fifth one well into the writing, so
  // that a slow build (the sanitizers) writes too.
  std::uniform_int_distribution<int> shortUs(0, 12000), longUs(20000, 60000);
  Checker checker{dir};
  long totalWrites = 0;
  for (long k = 1; k <= kills; ++k) {
    done->single = done->singleAsked = checker.single;
    done->batch = done->batchAsked = checker.batch;
    done->writes = 0;
    done->warned = false;
    const int delay = k % 5 == 0 ? longUs(rng) : shortUs(rng);
    pid_t pid = ::fork();
    if (pid < 0) {
      std::perror("fork");
      return 1;
    }
    if (pid == 0) writer(dir, done);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFSIGNALED(status)) {
      std::fprintf(stderr, "kill %ld: the writer ended by itself (status %d)\n", k, status);
      return 1;
    }
    totalWrites += done->writes;
    if (std::string why = checker.check(*done); !why.empty()) {
      std::fprintf(stderr, "seed %u, kill %ld after %d us: %s\n", seed, k, delay, why.c_str());
      return 1;
    }
  }
  std::printf(
      "every kill left a save that parses and holds values between the flushed and the asked: "
      "%ld writes "
      "finished, single %d, batch %d\n",
      totalWrites, checker.single, checker.batch);
  if (ownDir) fs::remove_all(dir);
  return totalWrites > 0 ? 0 : 1;
}
