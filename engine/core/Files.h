// Reading the files that content and scripts name. Whatever a scene file, a
// build list or a play script names is read through here, so a path can never
// leave its folder (`../`, an absolute path, a link pointing out), only
// regular files are read (never a folder, a device such as /dev/zero or a
// pipe) and no file is read past its size limit. Every refusal is a sentence
// naming the path, for the caller to place in its own error.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace kf {

// Scene files, build lists and sound recipes; pictures; play scripts.
constexpr size_t kMaxSceneFileBytes = 16u << 20;
constexpr size_t kMaxPictureBytes = 8u << 20;
constexpr size_t kMaxScriptBytes = 4u << 20;
// JSON nested deeper than this is refused before it is parsed, so that no
// copy or walk of a document can run out of stack.
constexpr size_t kMaxJsonDepth = 600;

// Why `path` may not name a file of a folder ("" when it may): empty,
// absolute, or a `..` part.
std::string relativePathProblem(const std::string& path);

// Reads `path` whole into `out` when it is a regular file of at most
// `maxBytes`; else returns false with `why` set.
bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why);

// Reads `rel`, a path inside `folder`, under the rules above: the file, once
// links are followed, must lie inside the folder (itself followed too). Content is read this way,
// through the platform's reader when it has one (setContentReader).
bool readFolderFile(const std::string& folder, const std::string& rel, size_t maxBytes,
                    std::string& out, std::string& why);

// Who reads the content's files. By default the disk, under the rules above; a platform whose
// content is no folder of plain files (a phone's app package) sets a reader of its own, which
// then reads every content file: scenes and build lists, pictures, sound recipes, fonts, icons.
// It is handed the whole path (a name inside the folder, already checked by relativePathProblem)
// and keeps to the limit; `why` says why not, naming the path. Null: the disk again.
using ContentReader = std::function<bool(const std::string& path, size_t maxBytes, std::string& out,
                                         std::string& why)>;
void setContentReader(ContentReader reader);
// A content file named by a caller that has checked it (a build list's own): through the
// platform's reader, else as readRegularFile.
bool readContentFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why);

// How deeply the JSON text nests its arrays and objects (texts skipped), up
// to `limit` + 1: a plain scan, so that a document can be refused before a
// parser or a copy of it recurses.
size_t jsonDepth(const std::string& text, size_t limit);

}  // namespace kf
