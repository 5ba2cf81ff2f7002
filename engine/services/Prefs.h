// Persisted integer keys, in one small JSON file that the user (or anything
// else on the machine) may have damaged, replaced or planted.
//
// - Every write replaces the file atomically: a new temporary file with a
//   unique name, flushed, renamed over the old one, the folder flushed. A
//   crash or a kill at any moment leaves the old values or the new ones.
//   `set` changes several keys in that one write, so they never part.
// - Only a regular file is read (no link, pipe or device; at most
//   kMaxFileSize bytes). A file that is there but cannot be read is never
//   written over: the game plays on with the defaults in memory, with one
//   warning, and saves nothing.
// - A damaged file keeps what it can: every key with a whole number stays, a
//   key of any other kind takes its default (the reader's). Before the first
//   write replaces it, the damaged file is kept beside it as FILE.bad.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kf {

class Prefs {
 public:
  static constexpr size_t kMaxFileSize = size_t(1) << 20;

  // Empty folder: nothing is stored on disk (tests).
  explicit Prefs(std::string folder = {});
  int getInt(const std::string& key, int def) const;
  bool has(const std::string& key) const;
  void setInt(const std::string& key, int value);
  // All of these in one write.
  void set(const std::vector<std::pair<std::string, int>>& values);
  void remove(const std::string& key);
  // Every key held now (a recording writes the save it started from).
  const std::map<std::string, int>& values() const { return values_; }
  const std::string& file() const { return file_; }
  // False when the stored file could not be read: nothing is written then.
  bool saving() const { return !readOnly_; }
  // How many times the values went to the store (or would have, with no
  // folder): one for each setInt, set or remove that changed something.
  int writes() const { return writes_; }
  // The program's folder `name` in the user's data folder: $XDG_DATA_HOME/NAME,
  // else ~/.local/share/NAME, else .NAME in the working folder.
  static std::string defaultFolder(const std::string& name);

 private:
  void load();
  void save();
  std::string folder_, file_;
  std::map<std::string, int> values_;
  bool readOnly_ = false;
  int writes_ = 0;
  bool keepDamaged_ = false;  // damaged_ still to be kept as FILE.bad
  std::string damaged_;
};

}  // namespace kf
