// Persisted integer keys. Every write replaces the file atomically (a
// temporary file, flushed, renamed over the old one, the folder flushed), so
// a crash or power loss at any moment leaves the old value or the new one and
// never a damaged file. A damaged or unreadable file yields the defaults with
// one warning.
#pragma once

#include <map>
#include <string>

namespace kf {

class Prefs {
 public:
  // Empty folder: nothing is stored on disk (tests).
  explicit Prefs(std::string folder = {});
  int getInt(const std::string& key, int def) const;
  bool has(const std::string& key) const;
  void setInt(const std::string& key, int value);
  void remove(const std::string& key);
  const std::string& file() const { return file_; }
  // The program's folder `name` in the user's data folder: $XDG_DATA_HOME/NAME,
  // else ~/.local/share/NAME, else .NAME in the working folder.
  static std::string defaultFolder(const std::string& name);

 private:
  void load();
  void save() const;
  std::string folder_, file_;
  std::map<std::string, int> values_;
};

}  // namespace kf
