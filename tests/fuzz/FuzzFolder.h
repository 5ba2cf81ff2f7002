// A scratch folder for one fuzzing process. It lives in /dev/shm where there
// is one, so that the files every input is written to (and the saves flushed
// from them) cost no disk, and it is removed when the process ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace kf::fuzz {

class FuzzFolder {
 public:
  explicit FuzzFolder(const char* name) {
    std::string base = access("/dev/shm", W_OK) == 0
                           ? "/dev/shm"
                           : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~FuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  // Writes `data` to `rel` (folders made as needed), replacing what was there.
  void write(const std::string& rel, std::string_view data) const {
    std::filesystem::path p = std::filesystem::path(path) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
    if (!out) std::abort();
  }

  std::string path;
};

}  // namespace kf::fuzz
