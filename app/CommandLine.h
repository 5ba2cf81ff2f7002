// The command line. Its options are a contract with the play scripts, the
// tests and outside checks: keep every one working as documented.
#pragma once

#include <optional>
#include <string>

struct Options {
  bool headless = false;
  std::string dataDir;  // empty: the user's data folder
  std::string scene;    // build index or name; empty: scene 0
  std::optional<unsigned> seed;
  std::string script;
  std::string screenshotDir;
  long frames = -1;  // -1: no limit; at most kf::kMaxRunFrames
  bool log = false;
  int width = 1280, height = 720;
  bool hasDate = false;
  int year = 0, month = 0, day = 0;
  bool checkContent = false;
  bool fullscreen = false;
  std::string font;
  std::string content;  // empty: the game's own content folder
  std::string language;
  bool hasSize = false;  // --size was given
  std::string record;    // --record FILE: every input written down as a play script
  bool force = false;    // --record may replace an existing file
  std::string renderer =
      "auto";  // --renderer: auto, gpu (SDL's renderer) or software (the blitter)
};

// Fills `opts`. Returns -1 to go on, else the status to exit with at once
// (0 after --help, 2 for a command line that cannot be understood).
int parseCommandLine(int argc, char** argv, Options& opts);
