/*
 * Turns a live run into script lines, one frame at a time. The caller brackets each engine frame
 * with beforeFrame, which compares the device and the input queue with what was last seen, and
 * afterFrame, which covers a frame without input by a growing wait line and adds a check when one
 * is due. Both share one stream: a null file_ means the recording has stopped, by finish or by a
 * failed write. The wait's offset holds only while its line is the file's last, so closeWait must
 * run before other text is appended.
 */
#include "engine/playscript/Recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/input/Input.h"
#include "engine/playscript/Commands.h"
#include "engine/playscript/ScriptAst.h"
#include "engine/runtime/Engine.h"

namespace kf {
namespace {

using ps::Command;
using ps::scriptWord;
using ps::shortestFloat;
using CK = Command::Kind;

std::string twoDigits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

std::string dateText(const LocalDate& d) { return ps::dateText(d.year, d.month, d.day); }

// What the recorder writes is a command of the table, written by its row.
Command made(CK kind) {
  Command c;
  c.kind = kind;
  return c;
}
std::string written(const Command& c) { return ps::writeCommand(c); }

// Numbers are narrowed to float first, so the text is the shortest for the float and not for the
// double.
std::string valueText(const Value& v, bool& ok) {
  ok = true;
  if (auto d = std::get_if<double>(&v)) return shortestFloat(float(*d));
  if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (auto s = std::get_if<std::string>(&v)) return ps::quoteText(*s);
  ok = false;  // an object: nothing a script can write down
  return {};
}

}  // namespace

// Tries 6 to 17 significant digits and keeps the first text that scales back to px as a float. For
// px 100 of 300, six digits read back as 99.9999, seven still fall short, and eight (0.33333333)
// give 100.
std::string Recorder::fraction(float px, float size, bool flip) {
  // Written as a negation so that a NaN size is caught along with zero and negative ones.
  if (!(size > 0)) return "0";
  // A point beyond the clamp matches at no digit count, so the loop runs out and the limit itself
  // is returned.
  double f = std::clamp(flip ? 1.0 - double(px) / size : double(px) / size, -10.0, 10.0);
  // The shortest decimal whose reading back, as the runner reads `screen X Y`, is the pixel.
  char buf[40];
  for (int digits = 6; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, f);
    double g = std::strtod(buf, nullptr);
    // The flip is undone before comparing: 180 of 720 becomes 0.75, and (1 - 0.75) * 720 is 180
    // again.
    if (float(flip ? (1 - g) * size : g * size) == px) break;
  }
  return std::strcmp(buf, "-0") == 0 ? "0" : buf;
}

// A field left at its unset value gives no line, so an empty ScriptStart gives an empty string.
std::string Recorder::header(const ScriptStart& st) {
  std::string h;
  if (st.seed) h += "start seed " + std::to_string(*st.seed) + "\n";
  if (!st.scene.empty()) h += "start scene " + scriptWord(st.scene) + "\n";
  if (st.width > 0)
    h += "start size " + std::to_string(st.width) + "x" + std::to_string(st.height) + "\n";
  if (!st.language.empty()) h += "start lang " + st.language + "\n";
  if (st.date)
    h += "start date " + dateText(*st.date) + " " + twoDigits(st.date->hour) + ":" +
         twoDigits(st.date->minute) + ":" + twoDigits(st.date->second) + "\n";
  if (st.light) h += "start light " + shortestFloat(std::clamp(*st.light, 0.0f, 255.0f)) + "\n";
  for (auto& [key, value] : st.prefs)
    h += "start pref " + scriptWord(key) + " " + std::to_string(value) + "\n";
  return h;
}

Recorder::Recorder(const std::string& path, const ScriptStart& start, RecordOptions opts, Engine& e)
    : path_(path), opts_(std::move(opts)) {
  // Parsed before the path is touched: a check that throws leaves an existing file in place.
  for (auto& c : opts_.checks) checks_.emplace_back(c, "the recording's checks");
  struct stat st {};
  // lstat looks at the link itself, so a link whose target is gone still counts as existing.
  if (::lstat(path.c_str(), &st) == 0) {
    if (!opts_.replace) throw RecordError(path + ": the file exists already (it is kept)");
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
      throw RecordError(path + ": not a regular file (it is kept)");
    if (::unlink(path.c_str()) != 0)
      throw RecordError(path + ": cannot replace it: " + std::strerror(errno));
  }
  // A new file of our own: never written through a link planted meanwhile.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) throw RecordError(path + ": cannot create it: " + std::strerror(errno));
  file_ = ::fdopen(fd, "w");
  if (!file_) {
    ::close(fd);
    throw RecordError(path + ": cannot write it: " + std::strerror(errno));
  }
  frameTime_ = 1.0f / ps::kFramesPerSecond;
  // Baselines for beforeFrame: the values found here are not written as commands, just later
  // departures from them.
  light_ = e.device.brightness();
  dateChanges_ = e.device.dateChanges();
  mouse_ = e.input.mouse();
  // Counting continues from the engine's own frame, so the first check falls due checkEvery frames
  // from here.
  lastCheck_ = frames_ = e.time.frame;
  std::string top;
  for (auto& line : opts_.note) top += "# " + line + "\n";
  write(top + header(start));
  flush();
}

Recorder::~Recorder() {
  if (file_) std::fclose(file_);
}

void Recorder::write(const std::string& text) {
  if (!file_ || text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
    error_ = path_ + ": cannot write it: " + std::strerror(errno);
    std::fclose(file_);
    file_ = nullptr;
  }
}

void Recorder::flush() {
  if (!file_) return;
  if (std::fflush(file_) != 0 || std::ferror(file_)) {
    error_ = path_ + ": cannot write it: " + std::strerror(errno);
    std::fclose(file_);
    file_ = nullptr;
  }
}

// Writes nothing, as the wait line is already complete in the file. Forgetting its offset makes
// the next idle frame start a new line instead of seeking back over later text.
void Recorder::closeWait() {
  waitAt_ = -1;
  waitFrames_ = 0;
}

std::vector<std::string> Recorder::inputLines(Engine& e, const std::vector<InputEvent>& events) {
  using K = InputEvent::Kind;
  std::vector<std::string> out;
  Vec2 size = e.screenSize();
  // A command of the pointer or a finger at a screen point.
  auto at = [&](CK kind, Vec2 p, int finger = 0) {
    Command c = made(kind);
    c.sel.kind = ps::Selector::Kind::Screen;
    c.sel.text = "screen " + fraction(p.x, size.x, false) + " " + fraction(p.y, size.y, true);
    c.number = finger;
    return written(c);
  };
  auto pointerKind = [](K k) {
    return k == K::PointerDown || k == K::PointerMove || k == K::PointerUp;
  };
  // Marks key releases already written as part of a `key`.
  std::vector<bool> done(events.size(), false);
  for (size_t i = 0; i < events.size(); ++i) {
    if (done[i]) continue;
    const InputEvent& ev = events[i];
    switch (ev.kind) {
      case K::PointerMove: {
        // A later move of the same pointer in this frame, with nothing of its own between,
        // leaves it where that one does.
        bool later = false;
        for (size_t j = i + 1; j < events.size() && !later; ++j) {
          // Keys and other fingers do not end the search, but a press or lift of the same id does:
          // move, down, move keeps both moves, while move, move, down keeps the second.
          if (!pointerKind(events[j].kind) || events[j].id != ev.id) continue;
          if (events[j].kind != K::PointerMove) break;
          later = true;
        }
        if (later) break;
        if (ev.id == 0) {
          out.push_back(at(CK::PointerMove, ev.pos));
          mouse_ = ev.pos;
        } else {
          out.push_back(at(CK::TouchMove, ev.pos, ev.id));
        }
        break;
      }
      case K::PointerDown:
      case K::PointerUp: {
        bool down = ev.kind == K::PointerDown;
        if (ev.id != 0) {
          out.push_back(at(down ? CK::TouchDown : CK::TouchUp, ev.pos, ev.id));
          break;
        }
        if (down) {
          out.push_back(at(CK::PointerDown, ev.pos));
        } else {
          // `pointer up` lifts where the mouse is: bring it to the lift's point first.
          if (!(ev.pos == mouse_)) out.push_back(at(CK::PointerMove, ev.pos));
          out.push_back(written(made(CK::PointerUp)));
        }
        // Remembered for a press too, so a lift at the same spot needs no extra move.
        mouse_ = ev.pos;
        break;
      }
      case K::KeyDown:
      case K::KeyUp: {
        bool down = ev.kind == K::KeyDown, tapped = false;
        // Down and up in the same frame, nothing of that key between: a `key`.
        for (size_t j = i + 1; down && j < events.size(); ++j) {
          if ((events[j].kind != K::KeyDown && events[j].kind != K::KeyUp) ||
              events[j].key != ev.key)
            continue;
          // The next event of the same key decides. A down, B down, A up gives `key` for A, then a
          // key-down for B, and A's release is skipped when its turn comes.
          tapped = done[j] = events[j].kind == K::KeyUp;
          break;
        }
        Command key = made(tapped ? CK::Key : down ? CK::KeyDown : CK::KeyUp);
        key.text = ev.key;
        out.push_back(written(key));
        break;
      }
      case K::Tilt: {
        auto g = [](float v) { return std::clamp(v, -100.0f, 100.0f); };
        Command tilt = made(CK::Tilt);
        tilt.vec = {g(ev.tilt.x), g(ev.tilt.y), g(ev.tilt.z)};
        out.push_back(written(tilt));
        break;
      }
      case K::Stick: {
        Command stick = made(CK::Stick);
        stick.vec.x = std::clamp(ev.pos.x, -1.0f, 1.0f);
        stick.vec.y = std::clamp(ev.pos.y, -1.0f, 1.0f);
        out.push_back(written(stick));
        break;
      }
      case K::Focus: {
        Command focus = made(CK::Focus);
        focus.on = ev.focused;
        out.push_back(written(focus));
        break;
      }
      case K::Quit:
        // Not input a script gives: the run ends here, as the replay's script does.
        out.push_back("# the window was closed");
        break;
    }
  }
  return out;
}

void Recorder::beforeFrame(Engine& e, float dt) {
  frameHasInput_ = false;
  if (!file_) return;
  std::string now;  // lines that take no frame
  // Clamped before the comparison, so a dt of 2 followed by 3 counts as 1 both times and gives one
  // line.
  dt = std::clamp(dt, 0.0f, 1.0f);
  if (dt != frameTime_) {
    frameTime_ = dt;
    Command c = made(CK::FrameTime);
    c.vec.x = dt;
    now += written(c) + "\n";
  }
  if (e.device.brightness() != light_) {
    light_ = e.device.brightness();
    Command c = made(CK::Light);
    c.vec.x = std::clamp(light_, 0.0f, 255.0f);
    now += written(c) + "\n";
  }
  if (e.device.dateChanges() != dateChanges_) {
    dateChanges_ = e.device.dateChanges();
    LocalDate d = e.device.now();
    Command c = made(CK::Date);
    c.vec = {float(d.year), float(d.month), float(d.day)};
    now += written(c) + "\n";
  }
  std::vector<std::string> input = inputLines(e, e.input.pending());
  // Comment lines are not counted, so a single input beside the window-closed note gets no
  // `together` block.
  size_t commands =
      std::count_if(input.begin(), input.end(), [](const std::string& l) { return l[0] != '#'; });
  // Returning here leaves the wait open for afterFrame to extend.
  if (now.empty() && input.empty()) return;
  closeWait();
  std::string text = now;
  // Inputs of one frame are grouped so that the replay spends one frame on them: two key presses
  // become a block of two indented lines closed by `end`.
  if (commands > 1) text += written(made(CK::Together)) + "\n";
  for (auto& l : input) text += (commands > 1 ? "  " : "") + l + "\n";
  if (commands > 1) text += "end\n";
  write(text);
  // Stays false when just settings were written, since they take no frame and afterFrame must
  // still write a wait.
  frameHasInput_ = commands > 0;
}

void Recorder::afterFrame(Engine& e) {
  ++frames_;
  if (!file_) return;
  // Three idle frames write the counts 1, 2 and 3 at the same offset. The count only grows, so the
  // new line is never shorter and leaves no remnant of the old one. At kMaxRunFrames (5,184,000) a
  // fresh line begins.
  if (!frameHasInput_) {
    // The open wait grows in place: it is the file's last line.
    if (waitAt_ < 0 || waitFrames_ >= kMaxRunFrames) {
      closeWait();
      waitAt_ = std::ftell(file_);
    } else if (std::fseek(file_, waitAt_, SEEK_SET) != 0) {
      error_ = path_ + ": cannot write it: " + std::strerror(errno);
      std::fclose(file_);
      file_ = nullptr;
      return;
    }
    ++waitFrames_;
    Command wait = made(CK::Wait);
    wait.frames = waitFrames_;
    write(written(wait) + "\n");
  }
  frameHasInput_ = false;
  // Comes after the wait is written, so the check follows the frame it describes.
  if (frames_ - lastCheck_ >= opts_.checkEvery) check(e);
  flush();
}

void Recorder::check(Engine& e) {
  lastCheck_ = frames_;
  closeWait();
  Command expect = made(CK::Expect);
  // Only the condition's text is filled in, not its parsed comparisons.
  std::string& line = expect.cond.text;
  line = "frame == " + std::to_string(e.time.frame) +
         " and scene == " + std::to_string(e.sceneIndex());
  for (auto& c : checks_) {
    Value v;
    std::string why;
    bool ok = false;
    if (!c.read(e, v, why)) continue;
    std::string text = valueText(v, ok);
    if (ok) line += " and " + c.text() + " == " + text;
  }
  write(written(expect) + "\n");
}

void Recorder::finish(Engine& e) {
  if (!file_) return;
  // Skipped when afterFrame has just checked this same frame, as when a run ends exactly on a
  // multiple of checkEvery.
  if (frames_ != lastCheck_) check(e);
  write("# the recording ends at frame " + std::to_string(e.time.frame) + "\n");
  flush();
  // Tested again because a failed write or flush above closes the file and clears the pointer.
  if (file_) {
    ::fsync(::fileno(file_));
    if (std::fclose(file_) != 0 && error_.empty())
      error_ = path_ + ": cannot write it: " + std::strerror(errno);
    file_ = nullptr;
  }
}

}  // namespace kf
