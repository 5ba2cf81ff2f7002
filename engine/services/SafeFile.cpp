#include "engine/services/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace kf::safefile {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempSuffix = ".tmp.";
constexpr size_t kRandomChars = 6;  // mkstemp's XXXXXX

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// A bare name such as "save.dat" has no parent path, so it becomes "."; "data/save.dat" gives
// "data".
std::string folderOf(const std::string& target) {
  std::string parent = fs::path(target).parent_path().string();
  return parent.empty() ? "." : parent;
}

// write may take only part of the data: if 4096 of 10000 bytes go in, the next call starts at
// offset 4096 with 5904 left. On false, errno still holds the reason for the caller.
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

std::string kindOf(unsigned mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a pipe (FIFO), not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  if (S_ISLNK(mode)) return "it is a link";
  return "it is not a regular file";
}

TempFile createBeside(const std::string& target, std::string& error) {
  TempFile t;
  std::vector<char> name(target.begin(), target.end());
  const std::string tail = std::string(kTempSuffix) + std::string(kRandomChars, 'X');
  name.insert(name.end(), tail.begin(), tail.end());
  name.push_back('\0');
  // mkostemp opens with O_CREAT | O_EXCL: a name that exists, a link
  // included, is never opened; another random name is tried instead.
  t.fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (t.fd < 0) {
    error = errnoText("cannot create a temporary file beside " + target);
    return t;
  }
  t.path = name.data();
  // mkostemp makes it 0600; the file gets the mode of the one it replaces (a
  // save made read-only stays so), else what a plain create would give.
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    ::fchmod(t.fd, st.st_mode & 07777);
  } else {
#ifdef __EMSCRIPTEN__
    // A page's file system has no umask of its own (emscripten's reports every bit masked,
    // which would leave a save no one may read back): the plain mode.
    ::fchmod(t.fd, 0644);
#else
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(t.fd, 0644 & ~mask);
#endif
  }
  return t;
}

void discard(TempFile& tmp) {
  if (tmp.fd >= 0) ::close(tmp.fd);
  tmp.fd = -1;
  if (!tmp.path.empty()) ::unlink(tmp.path.c_str());
  tmp.path.clear();
}

bool commit(TempFile& tmp, const std::string& target, bool sync, std::string& error) {
  if (tmp.fd >= 0) {
    // The content is flushed before the rename, or a crash could leave the target's name on data
    // that never reached the disk.
    bool ok = !sync || ::fsync(tmp.fd) == 0;
    if (!ok) error = errnoText("cannot flush " + tmp.path);
    if (::close(tmp.fd) != 0 && ok) {
      ok = false;
      error = errnoText("cannot write " + tmp.path);
    }
    // Cleared even after a failed close, so discard does not close the same number again.
    tmp.fd = -1;
    if (!ok) {
      discard(tmp);
      return false;
    }
  }
  if (std::rename(tmp.path.c_str(), target.c_str()) != 0) {
    error = errnoText("cannot replace " + target);
    discard(tmp);
    return false;
  }
  tmp.path.clear();
  if (sync) {
    // The rename itself must reach the disk.
    int dfd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  }
  return true;
}

bool replace(const std::string& target, const std::string& data, bool sync, std::string& error) {
  TempFile t = createBeside(target, error);
  if (t.fd < 0) return false;
  if (!writeAll(t.fd, data)) {
    // The text is built before discard, whose own system calls may change errno.
    error = errnoText("cannot write " + t.path);
    discard(t);
    return false;
  }
  return commit(t, target, sync, error);
}

Read readRegular(const std::string& path, size_t limit, std::string& out, std::string& error) {
  out.clear();
  // O_NONBLOCK: opening a pipe with no writer would wait for one forever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return Read::Missing;
    error = errno == ELOOP ? std::string("it is a link") : std::string(std::strerror(errno));
    return Read::Refused;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return Read::Refused;
  }
  if (!S_ISREG(st.st_mode)) {
    error = kindOf(st.st_mode);
    ::close(fd);
    return Read::Refused;
  }
  if (st.st_size < 0 || size_t(st.st_size) > limit) {
    error = "it is larger than " + std::to_string(limit) + " bytes";
    ::close(fd);
    return Read::Refused;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  // The size can still change under us: read at most one byte past the limit.
  std::string data;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      return Read::Refused;
    }
    if (n == 0) break;
    data.append(buf, size_t(n));
    if (data.size() > limit) {
      error = "it is larger than " + std::to_string(limit) + " bytes";
      ::close(fd);
      return Read::Refused;
    }
  }
  ::close(fd);
  out = std::move(data);
  return Read::Ok;
}

// For "save.dat", "save.dat.tmp.a1B2c3" goes, while "save.dat.tmp.old" stays because its tail is
// not six characters. The temporary file of a write still in progress matches too, so this must
// not run during one.
void removeLeftovers(const std::string& target) {
  const fs::path t(target);
  const std::string base = t.filename().string();
  const std::string prefix = base + kTempSuffix;
  std::error_code ec;
  for (fs::directory_iterator it(folderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    bool ours = name == base + ".tmp" ||
                (name.size() == prefix.size() + kRandomChars && name.rfind(prefix, 0) == 0);
    // unlink removes a link itself, never what it points at.
    if (ours) ::unlink(it->path().c_str());
  }
}

}  // namespace kf::safefile
