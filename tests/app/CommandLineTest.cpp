// The command line is a contract with play scripts and outside checks: these
// run the real binary.
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Runs the built game as a child process and judges it from outside, by exit status, printed text
// and the files it leaves on disk. run() spawns the program, drains its output and waits for its
// end, so a case gets a finished Outcome; the fixture gives the case a scratch folder for data,
// scripts and pictures. The case with two copies spawns the first one by hand, because run()
// returns only after its child has ended. Children inherit this process's environment and working
// folder, and one case changes both on purpose and puts them back.
extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = KF_FIXTURE_DIR;

struct Outcome {
  // Stays -1 when the pipe or the spawn failed or a signal ended the child. An exit status lies in
  // 0 to 255, so -1 cannot be mistaken for one.
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Blocks until the child has closed its output and exited, with no time limit, so the arguments
// must make the program end by itself, for instance through --frames or a script that finishes.
Outcome run(std::vector<std::string> args) {
  args.insert(args.begin(), KF_BINARY_PATH);
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change from here until the spawn; that
  // is why the binary's path is inserted first. posix_spawn finds the end of the list by the
  // closing null pointer.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Descriptors 1 and 2 of the child become the same pipe, so messages are found whichever stream
  // they were printed to.
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  pid_t pid = 0;
  int err = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent must give up its own write end before reading: read() reports the end only once no
  // write end is open, so the loop below would otherwise wait forever.
  close(fds[1]);
  Outcome r;
  // posix_spawn returns the error number itself. On an error there is no child to read from or
  // wait for, and the status stays -1.
  if (err != 0) {
    close(fds[0]);
    return r;
  }
  char buf[4096];
  // Reads to the end before waitpid: a child with more output than the pipe holds would block in
  // its write and never exit if the parent waited first.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.output.append(buf, size_t(n));
  close(fds[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  // A crash gives -1 rather than a number that a test could take for an ordinary failure.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // The case name and the process id keep cases apart when several test processes run at once,
    // as in "kf-cli-HelpExplainsEveryOption-4242" for process 4242.
    dir =
        fs::temp_directory_path() /
        ("kf-cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "-" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  // Also runs after a failed ASSERT, and takes away whatever the children wrote below the folder.
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(CommandLine, HelpExplainsEveryOption) {
  Outcome r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* opt :
       {"--headless", "--data-dir", "--scene", "--seed", "--script", "--screenshot-dir", "--frames",
        "--log", "--size", "--date", "--check-content", "--fullscreen", "--font", "--content",
        "--record", "--force", "--renderer"})
    EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
  // --script names the language's commands, as the play scripts' table has them.
  EXPECT_NE(r.output.find("Its commands: wait, tap, press, release, hold, drag, pointer, touch, "
                          "key,"),
            std::string::npos)
      << r.output;
}

TEST_F(CommandLine, ACommandLineThatCannotBeUnderstoodExitsWithTwo) {
  // Each row is a whole command line. The long numbers probe overflow: 99999999999 does not fit in
  // 32 bits, and 99999999999999999999 not even in 64. 2023-02-30 has the right form but is no day
  // of the calendar, and the --record rows are refused for the option they are combined with.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--size", "1280"},
      {"--size", "0x720"},
      {"--date", "2023-02-30"},
      {"--date", "24-01-01"},
      {"--frames", "-1"},
      {"--frames", "many"},
      {"--lang", "russian"},
      {"--font", "/no/such/font.ttf"},
      {"--frames", "99999999999999999999"},
      {"--frames", "5184001"},
      {"--scene", "99999999999"},
      {"--size", "99999999999x720"},
      {"--record", "x.play", "--headless"},
      {"--record", "x.play", "--script", "y.play"},
      {"--force"},
      {"--renderer", "opengl"},
  };
  for (auto& args : bad) {
    Outcome r = run(args);
    EXPECT_EQ(r.status, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "") << "\n"
                           << r.output;
  }
}

// A recording is made in a window (SDL's dummy display here) and replays headless on a save of its
// own; an existing file is never written over without --force.
TEST_F(CommandLine, ARecordingKeepsAnExistingFileAndReplaysOnItsOwnSave) {
  const std::string rec = (dir / "play.rec").string(), data = (dir / "data").string();
  { std::ofstream(rec) << "notes\n"; }
  Outcome kept = run(
      {"--content", kFixtures + "/platform", "--data-dir", data, "--frames", "3", "--record", rec});
  // Status 1, not 2: the command line itself is understood, and it is the file already on disk
  // that stops the run.
  EXPECT_EQ(kept.status, 1) << kept.output;
  EXPECT_NE(kept.output.find("--force replaces an existing file"), std::string::npos)
      << kept.output;
  // Reads the file back, since the refusal message alone would not show that the old text
  // survived.
  std::ifstream in(rec);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "notes");

  Outcome made = run({"--content", kFixtures + "/platform", "--data-dir", data, "--frames", "30",
                      "--record", rec, "--force"});
  ASSERT_EQ(made.status, 0) << made.output;
  std::ifstream r(rec);
  std::stringstream text;
  text << r.rdbuf();
  EXPECT_NE(text.str().find("start scene 0\n"), std::string::npos) << text.str();
  // The recording carries its own check: the 30 frames asked for above, spent in scene 0, become
  // this expectation, which the replay below meets again.
  EXPECT_NE(text.str().find("expect frame == 30 and scene == 0"), std::string::npos) << text.str();

  // The replay does not write into the folder the play was recorded on.
  fs::remove_all(data);
  Outcome replay = run({"--headless", "--content", kFixtures + "/platform", "--script", rec});
  EXPECT_EQ(replay.status, 0) << replay.output;
  // The folder was removed just before the replay, so finding it here would mean that the replay
  // had created it.
  EXPECT_FALSE(fs::exists(data));
}

TEST_F(CommandLine, CheckContentPrintsEveryErrorAndFailsOnAny) {
  Outcome good = run({"--check-content", "--content", kFixtures + "/platform"});
  EXPECT_EQ(good.status, 0) << good.output;
  EXPECT_NE(good.output.find("1 scenes"), std::string::npos) << good.output;

  Outcome bad = run({"--check-content", "--content", kFixtures + "/platform/broken"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("scenes/bad.json"), std::string::npos) << bad.output;
  EXPECT_NE(bad.output.find("sprit"), std::string::npos) << bad.output;
}

TEST_F(CommandLine, CheckContentReadsEveryPictureAndSoundAndHoldsThePhysicsToItsBounds) {
  Outcome r = run({"--check-content", "--content", kFixtures + "/platform/checks"});
  EXPECT_EQ(r.status, 1);
  // The total closes the list: nine messages are looked for and "9 errors" must be printed, so an
  // extra complaint fails the case too. The mass 1e+39 is above the largest float, about 3.4e38.
  for (const char* e :
       {"scenes/pictures.json: NotSvg: SpriteRenderer.sprite: picture art/not_svg.svg: no <svg>",
        "scenes/pictures.json: Huge: UiImage.sprite: picture art/huge.svg: declares 30000 x "
        "30000 pixels, more than 8192 a side",
        "scenes/pictures.json: Sizeless: SpriteRenderer.sprite: picture art/sizeless.svg: "
        "declares no size",
        "scenes/pictures.json: Missing: SpriteRenderer.sprite: cannot read art/missing.svg",
        "scenes/pictures.json: Walker: Animator.states: picture art/huge.svg",
        "scenes/pictures.json: Outside: SpriteRenderer.sprite: picture "
        "\"../checks/art/good.svg\" is a path with '..' in it",
        "scenes/pictures.json: Heavy: Rigidbody.mass: 1e+39 is out of range",
        "scenes/sounds.json: Typo: AudioSource.clip: sound sounds/typo.json: "
        "voices[0].duraton: unknown field",
        "scenes/sounds.json: Gone: AudioSource.clip: sound sounds/gone.json: no file",
        "content: 9 errors"})
    EXPECT_NE(r.output.find(e), std::string::npos) << e << "\n" << r.output;
  // The counterpart of the list above: an object named Good must not be reported.
  EXPECT_EQ(r.output.find(": Good:"), std::string::npos) << r.output;
}

// The program's own check, with the game's hooks: level scenes without their director and level
// buttons past the nine levels (and the bonus world) are named by file, object and field.
TEST_F(CommandLine, CheckContentNamesLevelScenesWithoutADirectorAndButtonsPastTheLevels) {
  Outcome r = run({"--check-content", "--content", kFixtures + "/platform/levels"});
  EXPECT_EQ(r.status, 1);
  // Four messages and a total of four. Button id 10 falls in the gap between the last level, 9,
  // and the bonus world, 11; id 0 moves the same check to the caption's text.
  for (const char* e :
       {"scenes/unnamed.json: _Scriptor: worldScr: a level scene needs a root object "
        "\"_Scriptor\" carrying the level director (scene 3, level 1)",
        "scenes/bare.json: _Scriptor: worldScr: a level scene needs a root object \"_Scriptor\" "
        "carrying the level director (scene 4, level 2)",
        "scenes/menu.json: Canvas/Levels/Ten: levelButton.id: 10 is no level (1 to 9) nor the "
        "bonus world (11)",
        "scenes/menu.json: Canvas/Levels/TenByCaption: levelButton.id: 0 takes the level from the "
        "caption of the first child, and \"10\" is not a level from 1 to 9",
        "content: 4 errors"})
    EXPECT_NE(r.output.find(e), std::string::npos) << e << "\n" << r.output;
  for (const char* fine : {"good.json", "/Nine", "/Bonus"})
    EXPECT_EQ(r.output.find(fine), std::string::npos) << fine << "\n" << r.output;
}

TEST_F(CommandLine, AScriptThatCannotBeReadExitsWithTwo) {
  // A folder opens but cannot be read as text, and /dev/zero never comes to an end, so a program
  // that simply read to the end of the file would hang here.
  for (std::string script : {dir.string(), std::string("/dev/zero")}) {
    Outcome r = run({"--headless", "--content", kFixtures + "/platform", "--data-dir",
                     (dir / "data").string(), "--script", script});
    EXPECT_EQ(r.status, 2) << script << "\n" << r.output;
    EXPECT_NE(r.output.find("cannot read the script '" + script + "'"), std::string::npos)
        << r.output;
  }
}

TEST_F(CommandLine, AHeadlessRunStopsAfterItsFramesAndSavesThePictureAtTheAskedSize) {
  Outcome r =
      run({"--headless", "--frames", "5", "--size", "320x200", "--content", kFixtures + "/platform",
           "--data-dir", (dir / "data").string(), "--screenshot-dir", (dir / "shots").string()});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::is_directory(dir / "data")) << "the data folder is created when missing";
  // Asserted before its size is read, because IMG_Load returns null when the picture is missing or
  // unreadable.
  SDL_Surface* s = IMG_Load((dir / "shots" / "last.png").c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, 320);
  EXPECT_EQ(s->h, 200);
  SDL_FreeSurface(s);

  Outcome missing = run({"--headless", "--frames", "1", "--content", kFixtures + "/platform",
                         "--data-dir", (dir / "data").string(), "--scene", "7"});
  // 7 is a well-formed number, so the failure comes from the content and gives 1; the unparsable
  // 99999999999 in the table of bad command lines gives 2.
  EXPECT_EQ(missing.status, 1) << "a scene that does not exist cannot be started in";
}

// A font that is not a regular file says what it is, not "no such file".
TEST_F(CommandLine, AFontThatIsNotAFileSaysWhatItIs) {
  // Nobody writes to this pipe, and a plain open for reading would block until somebody did, so
  // the program has to look at the kind of file before opening it.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"/dev/zero", "font /dev/zero: it is a device, not a regular file"},
      {(dir / "pipe").string(), "font " + (dir / "pipe").string() + ": it is a pipe (FIFO)"},
  };
  for (auto& [font, says] : cases) {
    Outcome r = run({"--headless", "--frames", "1", "--content", kFixtures + "/platform",
                     "--data-dir", (dir / "data").string(), "--font", font});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(says), std::string::npos) << r.output;
  }
}

// The data folder is named or left out, never empty; with no absolute XDG_DATA_HOME or HOME there
// is nowhere to save, and the game says so and plays (never saving into the working folder).
TEST_F(CommandLine, TheDataFolderIsNeverEmptyNorTheWorkingFolder) {
  Outcome empty =
      run({"--headless", "--frames", "1", "--content", kFixtures + "/platform", "--data-dir", ""});
  EXPECT_EQ(empty.status, 2) << empty.output;
  EXPECT_NE(empty.output.find("--data-dir"), std::string::npos) << empty.output;
  EXPECT_NE(empty.output.find("an empty folder name"), std::string::npos) << empty.output;

  // Copies the value, because the pointer from getenv may not outlive a later setenv. An empty
  // optional means the variable was unset, which differs from set but empty.
  auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto put = [](const char* name, const std::optional<std::string>& v) {
    if (v)
      ::setenv(name, v->c_str(), 1);
    else
      ::unsetenv(name);
  };
  const auto home = keep("HOME"), xdg = keep("XDG_DATA_HOME");
  const fs::path cwd = fs::current_path();
  // The child starts in this folder, so anything saved relative to the working folder lands in
  // dir, where the last check sees it. The paths of the binary and the fixtures must therefore be
  // absolute.
  fs::current_path(dir);
  struct Env {
    std::optional<std::string> home, xdg;
  };
  // Both variables unset, then both relative: a relative path must count as no folder at all, or
  // "relative/data" would appear under dir.
  for (const Env& e : {Env{std::nullopt, std::nullopt}, Env{"relative/home", "relative/data"}}) {
    put("HOME", e.home);
    put("XDG_DATA_HOME", e.xdg);
    Outcome r = run({"--headless", "--content", kFixtures + "/platform", "--frames", "3"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("cannot save"), std::string::npos) << r.output;
  }
  // The loop uses EXPECT, not ASSERT, so a failed check still reaches these lines and later cases
  // in this process get their folder and variables back.
  fs::current_path(cwd);
  put("HOME", home);
  put("XDG_DATA_HOME", xdg);
  EXPECT_TRUE(fs::is_empty(dir)) << "nothing was written in the working folder";
}

// Two copies of the game on one data folder, as two real processes: the second says it plays
// without saving, writes nothing, and the first's progress stays.
TEST_F(CommandLine, ASecondCopyOnTheDataFolderPlaysWithoutSaving) {
  const fs::path data = dir / "data";
  // The first script sets story after progress, so story on disk is the sign to go on, and its
  // long wait then keeps the process alive and holding the folder. The second script tries to
  // overwrite progress and adds sound, which the first never sets.
  std::ofstream(dir / "first.play") << "pref progress 15\nwait 1\npref story 1\nwait 5000000\n";
  std::ofstream(dir / "second.play") << "pref progress 0\npref sound 0\nwait 5\n";
  std::string bin = KF_BINARY_PATH, content = kFixtures + "/platform", d = data.string(),
              script = (dir / "first.play").string(), out = (dir / "first.txt").string();
  std::vector<std::string> args = {bin, "--headless", "--content", content, "--data-dir",
                                   d,   "--script",   script};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The output goes to a file because nobody drains a pipe while this copy runs. The actions are
  // carried out in the order added, so descriptor 2 copies 1 after the file is open.
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t first = 0;
  ASSERT_EQ(posix_spawn(&first, argv[0], &fa, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&fa);
  // Until the first has saved its progress.
  auto saved = [&] {
    // Reads the file anew on each call; one that is missing or not yet complete just gives no
    // match, and the polling goes on.
    std::ifstream in(data / "prefs.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    return text.find("\"story\": 1") != std::string::npos;
  };
  // At most 2000 pauses of 5 ms, about 10 seconds.
  for (int i = 0; i < 2000 && !saved(); ++i) usleep(5000);
  ASSERT_TRUE(saved());
  Outcome second = run({"--headless", "--content", content, "--data-dir", d, "--script",
                        (dir / "second.play").string()});
  ::kill(first, SIGKILL);
  // Waiting for the killed process makes sure it is gone, and its hold on the folder with it,
  // before the third copy starts.
  int st = 0;
  ::waitpid(first, &st, 0);
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("another copy of the program is using the data folder " + d),
            std::string::npos)
      << second.output;
  std::ifstream in(data / "prefs.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // 15 is the first copy's value, where the second asked for 0; the missing sound entry shows that
  // none of the second's settings reached the file.
  EXPECT_NE(text.find("\"progress\": 15"), std::string::npos) << text;
  EXPECT_EQ(text.find("\"sound\""), std::string::npos) << text;

  // The first gone (even killed), the next copy owns the folder and saves.
  Outcome third = run({"--headless", "--content", content, "--data-dir", d, "--script",
                       (dir / "second.play").string()});
  EXPECT_EQ(third.status, 0) << third.output;
  EXPECT_EQ(third.output.find("another copy"), std::string::npos) << third.output;
  std::ifstream again(data / "prefs.json");
  text.assign((std::istreambuf_iterator<char>(again)), {});
  // The same script that left no trace while the first copy lived now gets its sound setting to
  // disk.
  EXPECT_NE(text.find("\"sound\": 0"), std::string::npos) << text;
}

}  // namespace
