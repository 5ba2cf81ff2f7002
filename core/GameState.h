// The game's process-wide state: the settings in MyConst, the story director's statics, the
// pad's locks, the text table, the world's gravity. Each part stays with the file that declares
// it, and that file registers here how a fresh process finds it, so resetGameState() can put all
// of it back at once without this file knowing the rest of the game.
//
// The game never calls it (a restart is a new process); tests start every case from it.
#pragma once

// Everything back to what a fresh process starts with.
void resetGameState();

// Registers how one file's statics are put back. A file-scope constant next to the statics:
//   static const GameStateReset kReset([] { progress = 0; isBoy = true; });
struct GameStateReset {
  explicit GameStateReset(void (*reset)());
};
