#include "engine/services/Prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <thread>

#include "engine/core/Log.h"
#include "engine/services/SafeFile.h"

namespace kf {

namespace fs = std::filesystem;

namespace {

// A whole number that fits the keys' 32 bits.
bool asInt(const nlohmann::json& v, int& out) {
  constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // The unsigned case comes first because a huge value read as int64_t would wrap:
  // 18446744073709551615 would turn into -1 and pass. A number such as 3.0 is a float to the
  // parser and is refused.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > uint64_t(hi)) return false;
    out = int(u);
    return true;
  }
  if (!v.is_number_integer()) return false;
  int64_t i = v.get<int64_t>();
  if (i < lo || i > hi) return false;
  out = int(i);
  return true;
}

// The text with every number too large for any floating type (1e400, four
// hundred nines) replaced by null, which the JSON parser would refuse with the
// whole file: such a value costs only its key. Strings are left as they are.
std::string tameNumbers(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      size_t j = i + 1;
      while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
      j = std::min(j + 1, text.size());
      out.append(text, i, j - i);
      i = j;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      size_t j = i + 1;
      while (j < text.size() && (std::strchr("0123456789.eE+-", text[j]) && text[j] != '\0')) ++j;
      const std::string token = text.substr(i, j - i);
      const double d = std::strtod(token.c_str(), nullptr);
      out += std::isfinite(d) ? token : std::string("null");
      i = j;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::mutex gHookMutex;
std::function<void()> gWriteDelay;

std::string limitText() {
  return "larger than the " + std::to_string(Prefs::kMaxFileSize) + " bytes a save may hold";
}

// Where a damaged save is kept: the first free one of FILE.bad, FILE.bad.2 ...
// FILE.bad.kMaxDamagedKept; when all are taken, the oldest after the first.
std::string damagedName(const std::string& file) {
  std::string oldest;
  struct timespec oldestTime {};
  for (int i = 1; i <= Prefs::kMaxDamagedKept; ++i) {
    std::string name = file + ".bad" + (i == 1 ? std::string() : "." + std::to_string(i));
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) {
      if (errno == ENOENT) return name;
      continue;
    }
    if (i == 1) continue;
    const auto& t = st.st_mtim;
    if (oldest.empty() || t.tv_sec < oldestTime.tv_sec ||
        (t.tv_sec == oldestTime.tv_sec && t.tv_nsec < oldestTime.tv_nsec)) {
      oldest = name;
      oldestTime = t;
    }
  }
  return oldest.empty() ? file + ".bad" : oldest;
}

}  // namespace

// One data folder as this process holds it: the lock on FOLDER/prefs.lock, and
// the thread that writes the save, one whole state after another.
struct Prefs::Folder {
  std::string folder, file;
  pid_t pid = ::getpid();
  int lockFd = -1;
  bool lockedOut = false;

  std::mutex m;
  std::condition_variable cv;
  std::thread writer;
  bool stop = false;
  std::optional<std::map<std::string, int>> next;  // the newest state not yet begun
  uint64_t queued = 0, done = 0;                   // states handed over / finished
  std::string damaged, damagedAs;                  // a damaged save still to keep
  bool sizeWarned = false;

  Folder(std::string dir, std::string f) : folder(std::move(dir)), file(std::move(f)) {
    const std::string lockPath = folder + "/prefs.lock";
    lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    // A folder where no lock can be made (read-only, a link planted at the
    // name) is written as before: each write then says why it fails.
    if (lockFd < 0) {
      log::debug("no lock on " + lockPath + ": " + std::strerror(errno));
      return;
    }
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
      lockedOut = errno == EWOULDBLOCK;
      if (!lockedOut) log::debug("no lock on " + lockPath + ": " + std::strerror(errno));
      ::close(lockFd);
      lockFd = -1;
    }
  }
  ~Folder() {
    {
      std::lock_guard<std::mutex> l(m);
      stop = true;
    }
    cv.notify_all();
    if (writer.joinable()) writer.join();
    if (lockFd >= 0) ::close(lockFd);
  }

  void post(std::map<std::string, int> values) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads to write beside the frame: the write happens here.
    std::string keep = damaged, keepAs = damagedAs;
    if (write(values, keep, keepAs)) damaged.clear(), damagedAs.clear();
    ++queued;
    done = queued;
#else
    {
      std::lock_guard<std::mutex> l(m);
      next = std::move(values);
      ++queued;
      if (!writer.joinable()) writer = std::thread([this] { run(); });
    }
    cv.notify_all();
#endif
  }
  void flush() {
    std::unique_lock<std::mutex> l(m);
    const uint64_t want = queued;
    cv.wait(l, [&] { return done >= want; });
  }

  void run() {
    std::unique_lock<std::mutex> l(m);
    for (;;) {
      cv.wait(l, [&] { return stop || next; });
      if (!next) return;  // stopping with nothing left to write
      std::map<std::string, int> values = std::move(*next);
      next.reset();
      const uint64_t upTo = queued;
      std::string keep = damaged, keepAs = damagedAs;
      l.unlock();
      const bool kept = write(values, keep, keepAs);
      l.lock();
      if (kept && damagedAs == keepAs) {
        damaged.clear();
        damagedAs.clear();
      }
      done = upTo;
      cv.notify_all();
    }
  }

  // False when a damaged save could not be kept (it is tried again next time).
  bool write(const std::map<std::string, int>& values, const std::string& keep,
             const std::string& keepAs) {
    {
      std::lock_guard<std::mutex> l(gHookMutex);
      if (gWriteDelay) gWriteDelay();
    }
    std::string why;
    if (!keepAs.empty()) {
      // The damaged file may still hold what a person can mend; it goes only
      // once it is kept.
      if (!safefile::replace(keepAs, keep, true, why)) {
        log::warn("settings not saved: the damaged " + file + " could not be kept as " + keepAs +
                  " (" + why + ")");
        return false;
      }
    }
    std::string text;
    try {
      nlohmann::json j = nlohmann::json::object();
      for (auto& [k, v] : values) j[k] = v;
      text = j.dump(1) + "\n";
    } catch (const std::exception& e) {
      log::warn("cannot save settings to " + file + ": " + e.what());
      return true;
    }
    if (text.size() > kMaxFileSize) {
      // The next start would refuse such a file: the one on disk stays.
      if (!sizeWarned)
        log::warn("cannot save settings to " + file + ": they would take " +
                  std::to_string(text.size()) + " bytes, " + limitText() +
                  "; the save on disk stays as it was");
      sizeWarned = true;
      return true;
    }
    sizeWarned = false;
    if (!safefile::replace(file, text, true, why))
      log::warn("cannot save settings to " + file + ": " + why);
    return true;
  }
};

namespace {

std::mutex gFoldersMutex;
std::map<std::string, std::weak_ptr<Prefs::Folder>> gFolders;

std::shared_ptr<Prefs::Folder> folderFor(const std::string& folder, const std::string& file,
                                         bool& fresh) {
  std::error_code ec;
  fs::path key = fs::weakly_canonical(folder, ec);
  if (ec) key = fs::absolute(folder, ec);
  std::lock_guard<std::mutex> l(gFoldersMutex);
  auto& slot = gFolders[key.string()];
  // A child made by fork has none of its parent's threads: it starts its own.
  if (auto f = slot.lock(); f && f->pid == ::getpid()) {
    fresh = false;
    return f;
  }
  auto f = std::make_shared<Prefs::Folder>(folder, file);
  slot = f;
  fresh = true;
  return f;
}

}  // namespace

void Prefs::setWriteDelayForTests(std::function<void()> hook) {
  std::lock_guard<std::mutex> l(gHookMutex);
  gWriteDelay = std::move(hook);
}

std::string Prefs::defaultFolder(const std::string& name) {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/')
    return std::string(x) + "/" + name;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/')
    return std::string(h) + "/.local/share/" + name;
  return {};
}

Prefs::Prefs(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) return;
  file_ = folder_ + "/prefs.json";
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) log::warn("cannot create the data folder " + folder_ + ": " + ec.message());
  bool fresh = true;
  shared_ = folderFor(folder_, file_, fresh);
  // Another Prefs of this process on the folder: read what it has written.
  if (!fresh) shared_->flush();
  if (shared_->lockedOut) {
    lockedOut_ = readOnly_ = true;
    log::warn("another copy of the program is using the data folder " + folder_ +
              ": this copy plays without saving, so that nothing of the other's is lost");
  }
  load();
}

void Prefs::load() {
  std::string text, why;
  // Only the folder's owner clears the temporary files: another copy's may be
  // a write in flight.
  const bool owner = !lockedOut_;
  switch (safefile::readRegular(file_, kMaxFileSize, text, why)) {
    case safefile::Read::Missing:
      if (owner) safefile::removeLeftovers(file_);
      return;  // nothing stored yet
    case safefile::Read::Refused:
      readOnly_ = true;
      log::warn("cannot read the saved settings " + file_ + " (" + why +
                "); playing with the defaults, and nothing is saved until it can be read");
      return;
    case safefile::Read::Ok:
      break;
  }
  // Whatever a write that was cut off left behind is of no use.
  if (owner) safefile::removeLeftovers(file_);
  const std::string keptAs = owner ? damagedName(file_) : std::string();
  const std::string kept =
      owner ? "the damaged file is kept as " + keptAs : "this copy keeps nothing of it";
  auto keepDamaged = [&] {
    if (!owner) return;
    std::lock_guard<std::mutex> l(shared_->m);
    shared_->damaged = text;
    shared_->damagedAs = keptAs;
  };
  nlohmann::json j;
  std::set<std::string> seen, twice;
  nlohmann::json::parser_callback_t noteKeys = [&](int depth, nlohmann::json::parse_event_t ev,
                                                   nlohmann::json& parsed) {
    if (ev == nlohmann::json::parse_event_t::key && depth == 1 && parsed.is_string() &&
        !seen.insert(parsed.get<std::string>()).second)
      twice.insert(parsed.get<std::string>());
    return true;
  };
  try {
    j = nlohmann::json::parse(tameNumbers(text), noteKeys);
    if (!j.is_object()) throw std::runtime_error("not an object");
  } catch (const std::exception& e) {
    keepDamaged();
    log::warn("the saved settings in " + file_ + " are damaged (" + e.what() +
              "); using the defaults, " + kept);
    return;
  }
  if (!twice.empty()) {
    std::string names;
    for (auto& k : twice) names += (names.empty() ? "" : ", ") + k;
    log::warn("the saved settings in " + file_ + " give keys more than once (" + names +
              "): the last value of each is used");
  }
  std::string bad;
  for (auto it = j.begin(); it != j.end(); ++it) {
    int v = 0;
    if (asInt(it.value(), v))
      values_[it.key()] = v;
    else
      bad += (bad.empty() ? "" : ", ") + it.key();
  }
  if (!bad.empty()) {
    keepDamaged();
    log::warn("the saved settings in " + file_ + " hold bad values (" + bad +
              ": not a whole number within 32 bits); those take their defaults, " + kept);
  }
}

int Prefs::getInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  return it == values_.end() ? def : it->second;
}

bool Prefs::has(const std::string& key) const { return values_.count(key) > 0; }

void Prefs::setInt(const std::string& key, int value) {
  values_[key] = value;
  save();
}

void Prefs::set(const std::vector<std::pair<std::string, int>>& values) {
  for (const auto& [k, v] : values) values_[k] = v;
  save();
}

void Prefs::remove(const std::string& key) {
  // Removing a key that is not there costs no write.
  if (values_.erase(key)) save();
}

void Prefs::flush() {
  if (shared_) shared_->flush();
}

void Prefs::save() {
  if (readOnly_) return;
  ++writes_;
  if (file_.empty() || !shared_) return;
  shared_->post(values_);
}

}  // namespace kf
