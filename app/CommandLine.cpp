/*
 * Turns argv into the Options that Program::start reads. CLI11 matches the options and runs their
 * attached checks, while date, size and frame count first land in local strings and are converted
 * after the parse by small helpers. The first error found there stops the later conversions.
 * Errors from both stages end in one handler, which prints them and picks the exit status. Options
 * may be partly filled by then, so they count only after a return of -1.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

#include "engine/playscript/PlayScript.h"

namespace {

// Century years are leap only when 400 divides them: 2000 has a 29 February, 1900 does not.
bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Returns an empty string on success and the error text otherwise; o is written only after every
// check has passed.
std::string parseDate(const std::string& s, Options& o) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // %c matches only when something follows the day, which makes the count 4 instead of 3. The
  // length test refuses unpadded forms that sscanf would take: 2024-1-5 gives three numbers but
  // has 8 characters.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || s.size() != 10)
    return "expected YYYY-MM-DD, got " + s;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested before it indexes days, and || stops at the first true test, so m - 1
  // stays within 0 to 11. For 2023-02-29 the limit is 28 + 0, for 2024-02-29 it is 28 + 1.
  if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1 ||
      d > days[m - 1] + (m == 2 && leapYear(y) ? 1 : 0))
    return "no such date: " + s;
  o.hasDate = true;
  o.year = y;
  o.month = m;
  o.day = d;
  return {};
}

// A whole number of digits alone, false past `max`.
bool wholeNumber(const std::string& s, long max, long& out) {
  // from_chars would take a leading minus for a long, so the digit test is what keeps negatives
  // out.
  if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  // A number too big for long sets ec and leaves out as it was, but one merely past max has
  // already been stored when false is returned.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out <= max;
}

std::string parseSize(const std::string& s, Options& o) {
  // The split is at the first x, so 1x2x3 leaves 2x3 as the height, which wholeNumber refuses.
  size_t x = s.find('x');
  long w = 0, h = 0;
  if (x == std::string::npos || !wholeNumber(s.substr(0, x), 1L << 30, w) ||
      !wholeNumber(s.substr(x + 1), 1L << 30, h)) {
    bool digits = x != std::string::npos && x > 0 && x + 1 < s.size();
    return digits ? "size out of range (16 to 16384): " + s : "expected WIDTHxHEIGHT, got " + s;
  }
  if (w < 16 || h < 16 || w > 16384 || h > 16384) return "size out of range (16 to 16384): " + s;
  o.width = int(w);
  o.height = int(h);
  o.hasSize = true;
  return {};
}

}  // namespace

int parseCommandLine(int argc, char** argv, Options& o) {
  CLI::App app{"Kettlefern, a puzzle platformer. Without options it opens a window and plays.",
               "kettlefern"};
  app.get_formatter()->column_width(34);
  app.set_version_flag("--version", std::string("kettlefern ") + KF_VERSION,
                       "Print the version and exit");
  std::string date, size, frames;
  app.add_flag("--headless", o.headless,
               "No window, no sound, no display. Every frame lasts exactly 1/60 s and runs as "
               "fast as the machine allows, so a run is the same every time; screenshots still "
               "work. The language is English unless --lang says otherwise");
  app.add_option("--data-dir", o.dataDir,
                 "Folder of the saved progress and settings, created if missing (default: "
                 "$XDG_DATA_HOME/kettlefern or ~/.local/share/kettlefern)")
      ->type_name("DIR")
      ->check([](const std::string& v) {
        // For CLI11 an empty result means the value passed; any other text is the error shown.
        return v.empty()
                   ? std::string("an empty folder name (give a folder, or leave the option out)")
                   : std::string();
      });
  app.add_option("--scene", o.scene, "Start in this scene (build index or name) instead of 0")
      ->type_name("N|NAME");
  app.add_option("--seed", o.seed, "Seed of every random draw of the game")->type_name("N");
  app.add_option("--script", o.script,
                 "Play this script, then exit: status 0 when every check held, 1 when one "
                 "failed, 2 when the script cannot be parsed. Its commands: " +
                     kf::scriptCommandNames())
      ->type_name("FILE");
  app.add_option("--screenshot-dir", o.screenshotDir,
                 "Where a script's screenshots go; without --script the last frame is saved "
                 "there as last.png")
      ->type_name("DIR");
  app.add_option("--frames", frames,
                 "Stop after N frames (for benchmarks and checks; at most " +
                     std::to_string(kf::kMaxRunFrames) + ", a day at 60 frames a second)")
      ->type_name("N");
  app.add_flag("--log", o.log, "Print the game's debug log");
  app.add_option("--size", size, "Window (or headless picture) size, default 1280x720")
      ->type_name("WxH");
  app.add_option("--date", date,
                 "The device's local date; the clock runs on from it (F7 / F8 move it a year)")
      ->type_name("YYYY-MM-DD");
  app.add_flag("--check-content", o.checkContent,
               "Load every scene and template, print every error, exit 1 if there is any");
  app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 switches)");
  // Program::start maps every string but gpu and software to the automatic choice, so the IsMember
  // check is what refuses a misspelt name.
  app.add_option("--renderer", o.renderer,
                 "Who draws the window: gpu (SDL's renderer, whatever its driver), software (the "
                 "game's own drawing into the window), or auto (default: software where the GPU "
                 "renderer would be a software one, such as Mesa's llvmpipe)")
      ->type_name("auto|gpu|software")
      ->check(CLI::IsMember({"auto", "gpu", "software"}));
  app.add_option("--font", o.font, "Font file for every text (default: DejaVu Sans)")
      ->type_name("FILE")
      ->check(CLI::ExistingFile);
  app.add_option("--content", o.content, "The game's content folder")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory);
  app.add_option("--record", o.record,
                 "Play in the window and write every input into FILE as a play script that "
                 "--headless --script FILE plays again frame by frame (an existing FILE is kept "
                 "unless --force)")
      ->type_name("FILE");
  app.add_flag("--force", o.force, "Let --record replace an existing file");
  app.add_option("--lang", o.language,
                 "The system language the game sees, a two-letter code such as en or ru "
                 "(default: from LANGUAGE, LC_ALL, LC_MESSAGES, LANG)")
      ->type_name("CODE");
  app.footer(
      "Keys: arrows or A D move, Up W Space jump, Esc back, P pause, F1 the desktop's "
      "stand-ins for the phone's gestures (brightness, date, Home, tilt), F11 fullscreen.");
  try {
    app.parse(argc, argv);
    std::string err;
    if (!date.empty()) err = parseDate(date, o);
    if (err.empty() && !size.empty()) err = parseSize(size, o);
    if (err.empty() && !frames.empty() && !wholeNumber(frames, kf::kMaxRunFrames, o.frames))
      err = "--frames: expected a whole number from 0 to " + std::to_string(kf::kMaxRunFrames) +
            ", got " + frames;
    long index = 0;
    // Only an all-digit scene is held to the int range; anything else passes as a name. index is
    // dropped, since Program::start reads the digits again into an int, relying on this bound.
    bool digits = !o.scene.empty() && std::all_of(o.scene.begin(), o.scene.end(),
                                                  [](char c) { return c >= '0' && c <= '9'; });
    if (err.empty() && digits && !wholeNumber(o.scene, INT_MAX, index))
      err = "--scene: expected a build index (a whole number up to " + std::to_string(INT_MAX) +
            ") or a scene name, got " + o.scene;
    if (err.empty() && !o.record.empty() && (o.headless || !o.script.empty()))
      err =
          "--record writes down what a player does in the window: not with --headless or "
          "--script";
    if (err.empty() && o.force && o.record.empty()) err = "--force goes with --record";
    // Thrown as CLI11's own error so that it leaves through app.exit just as a parse failure does.
    if (!err.empty()) throw CLI::ValidationError(err);
    if (!o.language.empty() &&
        (o.language.size() != 2 || !std::isalpha(static_cast<unsigned char>(o.language[0])) ||
         !std::isalpha(static_cast<unsigned char>(o.language[1]))))
      throw CLI::ValidationError("--lang: expected a two-letter code, got " + o.language);
  } catch (const CLI::ParseError& e) {
    // --help and --version arrive here as exceptions too, and exit gives 0 for them; CLI11's
    // various error codes all become 2.
    int rc = app.exit(e);
    return rc == 0 ? 0 : 2;
  }
  return -1;
}
