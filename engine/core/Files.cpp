/*
 * Loads files whole into strings, or gives a sentence saying why not. readFolderFile checks the
 * name, then hands the joined path to the installed reader if there is one; otherwise it compares
 * resolved paths and leaves the disk work to readRegularFile. readContentFile goes straight to the
 * reader or the disk. jsonDepth stands apart and scans text already loaded.
 */
#include "engine/core/Files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace kf {

namespace fs = std::filesystem;

namespace {
ContentReader& contentReader() {
  static ContentReader reader;
  return reader;
}
}  // namespace

void setContentReader(ContentReader reader) { contentReader() = std::move(reader); }

bool readContentFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why) {
  out.clear();
  if (const ContentReader& r = contentReader()) return r(path, maxBytes, out, why);
  return readRegularFile(path, maxBytes, out, why);
}

std::string relativePathProblem(const std::string& path) {
  if (path.empty()) return "an empty path";
  if (path[0] == '/' || path[0] == '\\') return "an absolute path";
  if (path.find('\0') != std::string::npos) return "a path holding a zero byte";
  // Whole parts are compared: "a..b/c" passes, while "a/../b" is refused even though it would
  // resolve inside the folder.
  for (const auto& part : fs::path(path))
    if (part == "..") return "a path with '..' in it";
  return {};
}

bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why) {
  out.clear();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // A folder on the way that may not be entered is not "no file".
    why =
        errno == ENOENT ? "no file " + path : "cannot reach " + path + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    why = path + " is a folder, not a file";
    return false;
  }
  // Settled before the open, since opening a pipe to read would block until something opens it to
  // write.
  if (!S_ISREG(st.st_mode)) {
    why = path + (S_ISFIFO(st.st_mode)                         ? " is a pipe (FIFO), not a file"
                  : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? " is a device, not a file"
                  : S_ISSOCK(st.st_mode)                       ? " is a socket, not a file"
                                                               : " is not a regular file");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  // Read at most one byte past the limit: the size the folder reports is
  // not trusted (a file may grow while it is read).
  constexpr size_t kChunk = 64 * 1024;
  char buf[kChunk];
  try {
    while (in && out.size() <= maxBytes) {
      // With a limit of 100000 the first read asks for 65536 bytes and the second for 34465, so
      // 100001 bytes in hand prove the file too large. A short last read still counts through
      // gcount.
      in.read(buf, std::streamsize(std::min(kChunk, maxBytes + 1 - out.size())));
      out.append(buf, size_t(in.gcount()));
    }
  } catch (const std::bad_alloc&) {
    out.clear();
    why = "not enough memory to read " + path;
    return false;
  }
  if (out.size() > maxBytes) {
    out.clear();
    why = path + " is larger than " + std::to_string(maxBytes >> 20) + " MiB";
    return false;
  }
  // Reaching the end sets the eof and fail bits on a good read too, so bad() is the test for a
  // real error.
  if (in.bad()) {
    out.clear();
    why = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool readFolderFile(const std::string& folder, const std::string& rel, size_t maxBytes,
                    std::string& out, std::string& why) {
  out.clear();
  if (std::string p = relativePathProblem(rel); !p.empty()) {
    why = "\"" + rel + "\" is " + p + ": files are named inside the folder " + folder;
    return false;
  }
  std::string full = folder + "/" + rel;
  if (const ContentReader& r = contentReader()) return r(full, maxBytes, out, why);
  std::error_code ec;
  fs::path root = fs::weakly_canonical(folder.empty() ? "." : folder, ec);
  fs::path file = ec ? fs::path() : fs::weakly_canonical(full, ec);
  if (!ec) {
    // Compared part by part, because a text prefix would take /data/scenes2 as inside
    // /data/scenes. The file is inside when the root runs out first with parts of the file left
    // over; the folder itself is refused.
    auto r = root.begin(), f = file.begin();
    for (; r != root.end() && f != file.end() && *r == *f; ++r, ++f) {
    }
    if (r != root.end() || f == file.end()) {
      why = full + " leads outside the folder " + folder;
      return false;
    }
  }
  return readRegularFile(full, maxBytes, out, why);
}

size_t jsonDepth(const std::string& text, size_t limit) {
  // For {"a":[1,"]"]} the quoted bracket is skipped and the result is 2.
  size_t depth = 0, deepest = 0;
  bool inText = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inText) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Guarded by depth > 0, as a stray closer would wrap the unsigned count.
      --depth;
    }
  }
  return deepest;
}

}  // namespace kf
