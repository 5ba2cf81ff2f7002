#include "engine/services/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace kf {

namespace fs = std::filesystem;

std::string Prefs::defaultFolder(const std::string& name) {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/" + name;
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/" + name;
  return "." + name;
}

Prefs::Prefs(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) return;
  file_ = folder_ + "/prefs.json";
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) log::warn("cannot create the data folder " + folder_ + ": " + ec.message());
  load();
}

void Prefs::load() {
  std::ifstream in(file_);
  if (!in) return;  // nothing stored yet
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    auto j = nlohmann::json::parse(ss.str());
    if (!j.is_object()) throw std::runtime_error("not an object");
    std::map<std::string, int> v;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!it.value().is_number_integer())
        throw std::runtime_error("key " + it.key() + " is not a whole number");
      v[it.key()] = it.value().get<int>();
    }
    values_ = std::move(v);
  } catch (const std::exception& e) {
    values_.clear();
    log::warn("the saved settings in " + file_ + " are damaged (" + e.what() +
              "); using the defaults");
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

void Prefs::remove(const std::string& key) {
  if (values_.erase(key)) save();
}

namespace {
bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(n);
  }
  return true;
}
}  // namespace

void Prefs::save() const {
  if (file_.empty()) return;
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::string data = j.dump(1) + "\n";
  std::string tmp = file_ + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    log::warn("cannot save settings to " + tmp + ": " + std::strerror(errno));
    return;
  }
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), file_.c_str()) != 0) {
    log::warn("cannot save settings to " + file_ + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return;
  }
  // The rename itself must reach the disk.
  int dfd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace kf
