// Persisted integer keys, in one small JSON file that the user (or anything
// else on the machine) may have damaged, replaced or planted.
//
// - Every write replaces the file atomically: a new temporary file with a
//   unique name, flushed, renamed over the old one, the folder flushed. A
//   crash or a kill at any moment leaves the old values or the new ones.
//   `set` changes several keys in that one write, so they never part.
// - Writes happen beside the frame: `setInt`, `set` and `remove` change the
//   keys in memory and hand a copy of them all to the folder's writer thread,
//   which writes them in order (a copy not yet begun gives way to a newer
//   one: what reaches the disk is always a whole state the game held).
//   `flush` waits for the writer; the last `Prefs` of a folder flushes when
//   it goes.
// - One copy of the program owns a data folder at a time: the first holds a
//   lock on FOLDER/prefs.lock (released by the system when it ends, a kill
//   included). A second copy reads the save, says plainly that another copy
//   is using the folder, and plays without saving; it never touches the
//   first's temporary files. Within one process every `Prefs` of a folder
//   shares that folder's lock and writer.
// - Only a regular file is read (no link, pipe or device; at most
//   kMaxFileSize bytes). A file that is there but cannot be read is never
//   written over: the game plays on with the defaults in memory, with one
//   warning, and saves nothing. The writer never writes a file larger than
//   kMaxFileSize (which the next start would refuse): that write is left out
//   with the same limit named.
// - A damaged file keeps what it can: every key with a whole number stays, a
//   key of any other kind (a number out of any range included) takes its
//   default (the reader's); a key given twice warns once and keeps its last
//   value. Before the first write replaces it, the damaged file is kept beside
//   it as FILE.bad (then FILE.bad.2 ... FILE.bad.kMaxDamagedKept for later
//   ones, the oldest of those replaced once all are taken: the first is never
//   written over).
// - A write keeps the file's mode (a save made read-only stays so).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kf {

class Prefs {
 public:
  static constexpr size_t kMaxFileSize = size_t(1) << 20;
  static constexpr int kMaxDamagedKept = 8;

  // Empty folder: nothing is stored on disk (tests, and a machine with no
  // data folder).
  explicit Prefs(std::string folder = {});
  int getInt(const std::string& key, int def) const;
  bool has(const std::string& key) const;
  void setInt(const std::string& key, int value);
  // All of these in one write.
  void set(const std::vector<std::pair<std::string, int>>& values);
  void remove(const std::string& key);
  // Waits until every write handed to the writer is on the disk (or failed).
  void flush();
  // Every key held now (a recording writes the save it started from).
  const std::map<std::string, int>& values() const { return values_; }
  const std::string& file() const { return file_; }
  // False when the stored file could not be read, or another copy of the
  // program owns the folder: nothing is written then.
  bool saving() const { return !readOnly_; }
  // True when another live copy of the program holds the folder's lock.
  bool lockedOut() const { return lockedOut_; }
  // How many times the values went to the store (or would have, with no
  // folder): one for each setInt, set or remove that changed something.
  int writes() const { return writes_; }
  // The program's folder `name` in the user's data folder: $XDG_DATA_HOME/NAME,
  // else $HOME/.local/share/NAME; only absolute paths count (the XDG rules).
  // Empty when neither gives one: there is nowhere to save.
  static std::string defaultFolder(const std::string& name);

  struct Folder;  // the folder's lock and writer, shared within the process

  // Tests: called on the writer thread before each write (a slow disk).
  static void setWriteDelayForTests(std::function<void()> hook);

 private:
  void load();
  void save();
  std::string folder_, file_;
  std::map<std::string, int> values_;
  bool readOnly_ = false, lockedOut_ = false;
  int writes_ = 0;
  std::shared_ptr<Folder> shared_;
};

}  // namespace kf
