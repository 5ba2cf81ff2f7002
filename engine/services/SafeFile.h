// Files the program keeps on the user's disk, where anything may stand in
// their place: a link planted to have another file overwritten, a pipe or a
// device that never ends, a folder. Writes go to a new file with a unique name
// beside the target (created O_EXCL, so nothing there is followed) that is
// then renamed over it: a link at the target is replaced, never written
// through, and a crash leaves the old content or the new one. Reads open only
// a regular file, never through a link, never blocking on a pipe, and stop at
// a size limit.
#pragma once

#include <cstddef>
#include <string>

namespace kf::safefile {

// A new empty file "TARGET.tmp.XXXXXX" beside `target`, open for writing,
// with the mode of the regular file at `target` when there is one, else the
// mode a plain create would give (0644 less the umask).
struct TempFile {
  int fd = -1;
  std::string path;
};
// fd -1 and `error` set when it cannot be made.
TempFile createBeside(const std::string& target, std::string& error);
// Closes the file (when still open), flushes it and its folder to the disk
// when `sync`, and renames it over `target`. On any failure the temporary file
// is removed, `error` says why and false is returned.
bool commit(TempFile& tmp, const std::string& target, bool sync, std::string& error);
// Closes and removes a temporary file that will not be used.
void discard(TempFile& tmp);
// `data` as the whole new content of `target`, through a temporary file.
bool replace(const std::string& target, const std::string& data, bool sync, std::string& error);

// What a file of this st_mode is, for a message: "it is a folder, not a
// file", "it is a pipe (FIFO), not a regular file", ...
std::string kindOf(unsigned mode);

enum class Read { Ok, Missing, Refused };
// Reads `path` whole when it is a regular file of at most `limit` bytes.
// Missing: there is no such file. Refused: anything else (a link, a pipe, a
// device, a folder, no permission, too large, a read error), `error` says why.
Read readRegular(const std::string& path, size_t limit, std::string& out, std::string& error);

// Removes the temporary files of writes to `target` that were cut off
// ("TARGET.tmp.XXXXXX", and the fixed "TARGET.tmp" of older versions).
void removeLeftovers(const std::string& target);

}  // namespace kf::safefile
