// Every kind of input the game reads, at the edge of its limits and past them, in a content folder
// of its own: the real binary checks it (--check-content) and plays it headless for 120 frames.
// Each case either plays within 2 s of processor time and 512 MB, or is refused with its error
// (the file, the object and the field, or the script's line). Time and memory are the child's own
// (wait4), so a loaded machine does not fail the check.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

// Holds a table of content folders, each built as text in memory, and drives the game binary over
// them. The one test writes a case's files to a fresh temporary folder, starts the binary twice
// through run(), first to check the content and then to play it, and compares exit status, output,
// processor time and peak memory with what the case expects. The small builders above the table
// return fragments of scene JSON that sceneOf() wraps into a whole scene. The two runs are judged
// separately, since a folder can fail the check and still play with a warning.
extern char** environ;

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTimed = false;  // the sanitizers' own cost (time and memory) is not the game's
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test on __has_feature stands in an #if of its own because a preprocessor without that
// operator could not parse the call, even behind a defined() in the same condition.
constexpr bool kTimed = false;
#else
constexpr bool kTimed = true;
#endif
#else
constexpr bool kTimed = true;
#endif

// The defaults describe a child that never started. Status -1 differs from both 0 and 1, so such a
// run can't pass for a clean exit or for a refused check.
struct Outcome {
  int status = -1;  // exit status; -1: killed or did not start
  double cpuSeconds = 0;
  long maxRssMb = 0;
  std::string output;
};

// The binary with `args`, its output in a file; killed after 60 s.
Outcome run(const fs::path& dir, std::vector<std::string> args) {
  // argv[0] is the binary's own path, which posix_spawn also takes as the file to start. The
  // vector was passed by value, so the caller's list stays as it was.
  args.insert(args.begin(), KF_BINARY_PATH);
  std::vector<char*> argv;
  // These pointers lead into the strings of `args`, which must not be changed or destroyed before
  // the spawn. The null after them ends the list, as exec-style calls require.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string out = (dir / "output.txt").string();
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Standard output goes to the file first and standard error is then made a copy of it, so both
  // share one file offset and neither overwrites the other. A file, unlike a pipe, never fills up
  // and blocks a child that prints a lot while nobody reads. O_TRUNC clears what the run before it
  // left there.
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = 0;
  Outcome r;
  int err = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // An empty output with status -1 also fails the cases that expect an error, since their text
  // won't be found.
  if (err != 0) return r;
  int st = 0;
  struct rusage ru {};
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // With WNOHANG, wait4 returns 0 as long as the child runs. Once it has ended, the call reaps it
  // and fills both `st` and `ru`, so the usage belongs to this child alone and not to earlier
  // ones.
  while (::wait4(pid, &st, WNOHANG, &ru) == 0) {
    // The limit is wall-clock time and only stops a hang; the budget itself is judged on processor
    // time. After SIGKILL a blocking wait4 is still needed to reap the child and get its usage.
    if (std::chrono::steady_clock::now() > until) {
      ::kill(pid, SIGKILL);
      ::wait4(pid, &st, 0, &ru);
      // Set before the file is read, so whatever the child managed to print is appended after this
      // line.
      r.output = "(killed after 60 s)\n";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // WEXITSTATUS means something only after a normal exit; a crash or a kill by signal becomes -1.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  // User and system time together, so work done in the kernel for the child counts too.
  r.cpuSeconds = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                 double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
  // Linux gives ru_maxrss in kilobytes. The division rounds down, so 512.9 MB is reported as 512.
  r.maxRssMb = ru.ru_maxrss / 1024;
  std::ifstream in(out);
  r.output += std::string(std::istreambuf_iterator<char>(in), {});
  return r;
}

// `n` must not be negative, as it is cast to size_t for the reserve; 0 gives an empty string.
// Reserving first spares the larger inputs repeated reallocation.
std::string repeated(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * size_t(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const std::string kCamera =
    R"({"name": "Camera", "components": [{"type": "Camera", "isMain": true, "orthographicSize": 5}]})";

// `objects` is a list of JSON objects joined by commas, without brackets. When it is empty the
// separator is left out as well, because a trailing comma would make the JSON invalid, and the
// scene holds the camera alone.
std::string sceneOf(const std::string& objects) {
  return R"({"objects": [)" + kCamera + (objects.empty() ? "" : ", " + objects) + "]}";
}

// `n` dynamic boxes, at one point (`spread` 0) or `spread` apart in a grid.
std::string boxes(int n, float spread) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    // A hundred boxes to a row: with `spread` 2, box 250 stands at x = 2 * 50 = 100 and y = 2 * 2
    // = 4. With `spread` 0 all of them share the origin, so every two overlap: 300 boxes make 300
    // * 299 / 2 = 44,850 pairs, 3,000 make 4,498,500.
    const float x = spread * float(i % 100), y = spread * float(i / 100);
    out += (i ? ", " : "") + std::string(R"({"name": "B)") + std::to_string(i) +
           R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})";
  }
  return out;
}

// The size of 1000 is above the 640-pixel ceiling, so a character counts as 0.45 * 640 = 288
// pixels and a line as 704. Twenty lines of "line" come to 1152 x 14080 = 16,220,160 pixels,
// inside the budget of 16,777,216; a twenty-first makes it 17,031,168.
std::string textMesh(const std::string& text) {
  std::string q;
  // A raw line break is not allowed inside a JSON string, so it is written as a backslash and an
  // n. Nothing else is escaped: `text` must hold no quotes or backslashes. UTF-8 letters pass
  // through byte by byte unchanged.
  for (char c : text) q += c == '\n' ? std::string("\\n") : std::string(1, c);
  return R"({"name": "Words", "components": [{"type": "TextMesh", "fontSize": 1000, "text": ")" +
         q + R"("}]})";
}

// A TextMesh of `text` at `fontSize`.
std::string textMeshAt(const std::string& text, int fontSize) {
  // At a small size such as 8 the pixels stay far below their budget, so the cases of 2,000 and
  // 2,001 lines meet the line limit alone.
  std::string q;
  for (char c : text) q += c == '\n' ? std::string("\\n") : std::string(1, c);
  return R"({"name": "Words", "components": [{"type": "TextMesh", "fontSize": )" +
         std::to_string(fontSize) + R"(, "text": ")" + q + R"("}]})";
}

// A UiText of `text` at `fontSize` on a canvas, in a rectangle of its own (`rect`: the
// RectTransform's fields).
std::string uiText(const std::string& text, int fontSize, bool wrap, const std::string& rect) {
  // Wrapping is counted from the same 0.45 em per character. In a box 2000 wide at size 1000, two
  // ems, 80 characters make 36 ems and so 18 lines, and 81 make 36.45 ems and a nineteenth. At
  // size 10 in a box 9 wide, two characters of 4.5 fill a line, so 4,000 make 2,000 lines and
  // 4,002 one more.
  std::string q;
  for (char c : text) q += c == '\n' ? std::string("\\n") : std::string(1, c);
  // The text is a child of the canvas, which is why errors name it Canvas/Words. `rect` is pasted
  // in after a comma, so it must hold at least one field.
  return R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], )"
         R"("children": [{"name": "Words", "components": [{"type": "RectTransform", )" +
         rect + R"(}, {"type": "UiText", "fontSize": )" + std::to_string(fontSize) +
         R"(, "wrap": )" + (wrap ? "true" : "false") + R"(, "text": ")" + q + R"("}]}]})";
}

std::string sprite(const std::string& path) {
  return R"({"name": "Picture", "components": [{"type": "SpriteRenderer", "sprite": ")" + path +
         R"("}]})";
}

// playOnAwake starts the sound without a script, so these cases can run for a plain number of
// frames.
std::string sound(const std::string& clip) {
  return R"({"name": "Noise", "components": [{"type": "AudioSource", "clip": ")" + clip +
         R"(", "playOnAwake": true}]})";
}

// The error and note fields are substrings looked for in the output, not whole messages. The check
// and the play have separate fields because they may disagree: the check reads scenes the play
// never enters, and the play may skip a thing with a warning where the check refuses it.
struct Case {
  const char* name;
  std::map<std::string, std::string> files;  // scenes/s.json and the rest, in the content folder
  const char* script;                        // null: --frames 120
  const char* checkError;                    // what --check-content says; null: it passes
  const char* playError;                     // what the play says and fails on; null: it plays
  // Compared whether or not the play fails, as is playNever. Both default to null so that most
  // rows can leave them out.
  const char* playNote = nullptr;            // a warning the play must give
  const char* playNever = nullptr;           // one it must not
};

std::vector<Case> cases() {
  // 50,000 segments of two coordinates and the starting point make 100,002 numbers, far more than
  // one picture may hold.
  const std::string longPath = [] {
    std::string d = "M0 0";
    for (int i = 0; i < 50000; ++i)
      d += " L" + std::to_string(i % 100) + " " + std::to_string(i % 7);
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><path d=")" + d +
           R"(" fill="#000"/></svg>)";
  }();
  // The same shape with 4,002 numbers, the counterpart that must be drawn.
  const std::string smallPath = [] {
    std::string d = "M0 0";
    for (int i = 0; i < 2000; ++i) d += " L" + std::to_string(i % 60) + " " + std::to_string(i % 7);
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><path d=")" + d +
           R"(" fill="#000"/></svg>)";
  }();
  // As many numbers as a picture may hold, all in one path over the whole picture.
  const std::string limitPath = [] {
    // The start and 7,990 segments give 2 + 2 * 7990 = 15,982 coordinates. The picture cases rest
    // on this: six come to 95,892, under the scene's 100,000, and a seventh passes it; twelve come
    // to 191,784, under the folder's 200,000, and a thirteenth passes it. Changing the count moves
    // those edges.
    std::string d = "M0 0";
    // x runs from 0 to 9 and y from 0 to 6, the full extent of the viewBox.
    for (int i = 0; i < 7990; ++i) d += " L" + std::to_string(i % 10) + " " + std::to_string(i % 7);
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 9 6"><path d=")" + d +
           R"(" fill="#000"/></svg>)";
  }();
  // Played 2,000 times through `manyPlays`, these rests would make 300,000,000 steps from a file
  // of modest size, against a limit of 200,000.
  const std::string restPattern = repeated("r ", 150000);
  std::string manyPlays = "[";
  for (int i = 0; i < 2000; ++i) manyPlays += (i ? ", " : "") + std::string("\"A\"");
  manyPlays += "]";
  // `n` pictures at the limit of their numbers, each its own file, shown side by side.
  auto pictures = [&](int n) {
    std::map<std::string, std::string> files;
    std::string objects;
    for (int i = 0; i < n; ++i) {
      // The files hold the same text under different names, so these cases need the numbers to be
      // counted per file.
      const std::string path = "art/p" + std::to_string(i) + ".svg";
      files[path] = limitPath;
      // Four to a row, two units apart: picture 5 stands at x = 1 * 2 - 3 = -1 and y = 1 * 2 - 3 =
      // -1. The names count from 0, so the seventh picture, the first past the scene's limit, is
      // P6 in the expected error.
      objects += (i ? ", " : "") + std::string(R"({"name": "P)") + std::to_string(i) +
                 R"(", "position": [)" + std::to_string(i % 4 * 2 - 3) + ", " +
                 std::to_string(i / 4 * 2 - 3) +
                 R"(], "scale": [2, 2, 1], "components": [{"type": "SpriteRenderer", "sprite": ")" +
                 path + R"("}]})";
    }
    files["scenes/s.json"] = sceneOf(objects);
    return files;
  };
  // A text is counted at its font size (at most 640 pixels) with each character at least 0.45
  // of it wide and each line 1.1 high; past 2,000 lines or 16 M pixels it cannot be drawn.
  const char* tooLarge = "past the budget of 2000 lines and 16777216 pixels";
  // Anchors at opposite corners and no size of its own stretch the rectangle over the canvas, so
  // the wrap width comes from the screen. The expected error gives 1229 pixels: 81 characters of
  // 288 fill 18.98 such lines and 82 fill 19.2, hence 19 lines and 20.
  const std::string stretched = R"("anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0])";
  auto scene = [](const std::string& objects) {
    return std::map<std::string, std::string>{{"scenes/s.json", sceneOf(objects)}};
  };
  // `scenes` scenes of six pictures at the limit each, all different, the first the one played
  // and the others named; the last holds `last` of them.
  auto folder = [&](int scenes, int last) {
    std::map<std::string, std::string> files;
    std::string named;
    // Runs on across the scenes, so no picture is used twice. folder(17, 4) makes 16 * 6 + 4 = 100
    // pictures, and the last, P99, lies in scenes/n16.json.
    int n = 0;
    for (int k = 0; k < scenes; ++k) {
      std::string objects;
      // Each scene holds six pictures at most, so none passes the limit for a scene and only the
      // total for the folder can refuse them.
      for (int i = 0; i < (k + 1 == scenes ? last : 6); ++i, ++n) {
        const std::string path = "art/p" + std::to_string(n) + ".svg";
        files[path] = limitPath;
        objects += (i ? ", " : "") + std::string(R"({"name": "P)") + std::to_string(n) +
                   R"(", "position": [)" + std::to_string(i % 3 * 3 - 3) + ", " +
                   std::to_string(i / 3 * 3 - 2) +
                   R"(], "scale": [3, 3, 1], "components": [{"type": "SpriteRenderer", )"
                   R"("sprite": ")" +
                   path + R"("}]})";
      }
      const std::string file = k ? "scenes/n" + std::to_string(k) + ".json" : "scenes/s.json";
      files[file] = sceneOf(objects);
      if (k)
        named += (named.empty() ? "" : ", ") + ("\"n" + std::to_string(k) + "\": \"" + file + "\"");
    }
    // Only the first scene is in the list that is played; the others are reachable by name. The
    // play therefore loads six pictures and succeeds even where the check refuses the folder.
    files["build.json"] = R"({"scenes": ["scenes/s.json"], "named": {)" + named + "}}";
    return files;
  };
  return {
      {"a folder of twelve pictures at the limit of their numbers is checked", folder(2, 6),
       nullptr, nullptr, nullptr},
      {"a folder of thirteen pictures at the limit of their numbers", folder(3, 1), nullptr,
       "scenes/n2.json: P12: SpriteRenderer.sprite: picture art/p12.svg: the pictures of the "
       "content folder hold more than 200000 numbers in all",
       nullptr},
      {"a folder of a hundred pictures at the limit of their numbers", folder(17, 4), nullptr,
       "scenes/n16.json: P99: SpriteRenderer.sprite: picture art/p99.svg: the pictures of the "
       "content folder hold more than 200000 numbers in all",
       nullptr},
      {"one scene naming a hundred pictures at the limit of their numbers", pictures(100), nullptr,
       "scenes/s.json: P99: SpriteRenderer.sprite: picture art/p99.svg: the pictures of the "
       "content folder hold more than 200000",
       "the pictures of the scene hold more than 100000"},
      {"a text of a thousand lines at the largest size", scene(textMesh(repeated("line\n", 1000))),
       "wait 120\nscreenshot last\n",
       "scenes/s.json: Words: TextMesh.text: the text makes at least 1001 lines",
       "Words: TextMesh.text: the text makes at least 1001 lines"},
      {"a text of 9,000 characters on one line at the largest size",
       scene(textMesh(repeated("a", 9000))), "wait 120\nscreenshot last\n",
       "scenes/s.json: Words: TextMesh.text: the text makes at least 1 line, 2592000 x 704",
       tooLarge},
      {"a world text of twenty lines at the largest size, at the limit, loads",
       scene(textMesh(repeated("line\n", 19) + "line")), "wait 120\nscreenshot last\n", nullptr,
       nullptr},
      {"a world text of twenty-one lines at the largest size",
       scene(textMesh(repeated("line\n", 20) + "line")), "wait 120\nscreenshot last\n",
       "scenes/s.json: Words: TextMesh.text: the text makes at least 21 lines, 1152 x 14784 pixels "
       "at size 640",
       tooLarge},
      {"a world text of 2,000 short lines, at the limit, is drawn",
       scene(textMeshAt(repeated("a\n", 1999) + "a", 8)), "wait 120\nscreenshot last\n", nullptr,
       nullptr, nullptr, "a text is not drawn"},
      {"a world text of 2,001 short lines", scene(textMeshAt(repeated("a\n", 2000) + "a", 8)),
       "wait 120\nscreenshot last\n",
       "scenes/s.json: Words: TextMesh.text: the text makes at least 2001 lines", tooLarge},
      {"an interface text of twenty lines unwrapped at the largest size, at the limit, loads",
       scene(uiText(repeated("line\n", 19) + "line", 1000, false, R"("size": [10, 10])")),
       "wait 120\nscreenshot last\n", nullptr, nullptr},
      {"an interface text of twenty lines of four Cyrillic letters (eight bytes) loads",
       scene(uiText(repeated("\u043b\u0438\u043d\u0438\n", 19) + "\u043b\u0438\u043d\u0438", 1000,
                    false, R"("size": [10, 10])")),
       "wait 120\nscreenshot last\n", nullptr, nullptr},
      {"an interface text of twenty-one lines unwrapped at the largest size",
       scene(uiText(repeated("line\n", 20) + "line", 1000, false, R"("size": [10, 10])")),
       "wait 120\nscreenshot last\n",
       "scenes/s.json: Canvas/Words: UiText.text: the text makes at least 21 lines", tooLarge},
      {"an interface text wrapped across the screen in 19 lines at the largest size loads",
       scene(uiText(repeated("a", 81), 1000, true, stretched)), "wait 120\nscreenshot last\n",
       nullptr, nullptr},
      {"an interface text wrapped across the screen in 20 lines at the largest size",
       scene(uiText(repeated("a", 82), 1000, true, stretched)), "wait 120\nscreenshot last\n",
       "scenes/s.json: Canvas/Words: UiText.text: the text makes at least 20 lines, 1229 x 14080",
       tooLarge},
      {"an interface text wrapped in a box two ems wide, at the limit, loads",
       scene(uiText(repeated("a", 80), 1000, true, R"("size": [2000, 100])")),
       "wait 120\nscreenshot last\n", nullptr, nullptr},
      {"an interface text wrapped in a box two ems wide, one character past",
       scene(uiText(repeated("a", 81), 1000, true, R"("size": [2000, 100])")),
       "wait 120\nscreenshot last\n",
       "scenes/s.json: Canvas/Words: UiText.text: the text makes at least 19 lines", tooLarge},
      {"an interface text wrapped in 2,000 small lines, at the limit, loads",
       scene(uiText(repeated("a", 4000), 10, true, R"("size": [9, 100])")),
       "wait 120\nscreenshot last\n", nullptr, nullptr},
      {"an interface text wrapped in 2,001 small lines",
       scene(uiText(repeated("a", 4002), 10, true, R"("size": [9, 100])")),
       "wait 120\nscreenshot last\n",
       "scenes/s.json: Canvas/Words: UiText.text: the text makes at least 2001 lines", tooLarge},
      {"the same text unwrapped is one line, and loads",
       scene(uiText(repeated("a", 4002), 10, false, R"("size": [9, 100])")),
       "wait 120\nscreenshot last\n", nullptr, nullptr},
      {"a text of ten lines at the largest size is drawn",
       {{"scenes/s.json", sceneOf(textMesh(repeated("line\n", 10)))}},
       "wait 120\nscreenshot last\n",
       nullptr,
       nullptr,
       nullptr,
       "a text is not drawn"},
      {"twenty texts of ten lines at the largest size",
       {{"scenes/s.json", sceneOf([] {
           // Each text fits alone: the widest line, "10line", makes 6 * 288 = 1728 pixels, and
           // eleven lines, counting the empty last one, make 13,381,632. So the check passes, and
           // only the play, which has them all on screen, warns about their sum. The leading
           // number makes each text different.
           std::string t;
           for (int i = 0; i < 20; ++i)
             t += (i ? ", " : "") + textMesh(std::to_string(i) + repeated("line\n", 10));
           return t;
         }())}},
       "wait 120\nscreenshot last\n",
       nullptr,
       nullptr,
       "the texts drawn at once already take"},
      {"one voice of 120 s scattered 20,000 times",
       {{"scenes/s.json", sceneOf(sound("sounds/rain.json"))},
        {"sounds/rain.json",
         R"({"voices": [{"freq": 440, "duration": 119, "scatter": {"count": 20000}}]})"}},
       nullptr,
       "sounds/rain.json: voices: render",
       nullptr},
      {"ten voices of 100 s play",
       {{"scenes/s.json", sceneOf(sound("sounds/rain.json"))},
        {"sounds/rain.json",
         R"({"voices": [{"freq": 440, "duration": 100, "scatter": {"count": 10}}]})"}},
       nullptr,
       nullptr,
       nullptr},
      {"three sounds of 900 s of voice each in one scene",
       {{"scenes/s.json",
         sceneOf(
             R"({"name": "A", "components": [{"type": "AudioSource", "clip": "sounds/a.json"}]}, )"
             R"({"name": "B", "components": [{"type": "AudioSource", "clip": "sounds/b.json"}]}, )"
             R"({"name": "C", "components": [{"type": "AudioSource", "clip": "sounds/c.json"}]})")},
        {"sounds/a.json",
         R"({"voices": [{"freq": 440, "duration": 90, "scatter": {"count": 10}}]})"},
        {"sounds/b.json",
         R"({"voices": [{"freq": 550, "duration": 90, "scatter": {"count": 10}}]})"},
        {"sounds/c.json",
         R"({"voices": [{"freq": 660, "duration": 90, "scatter": {"count": 10}}]})"}},
       nullptr,
       "scenes/s.json: C: AudioSource.clip: the sounds of the scene render more than 2400",
       "the sounds of the scene render more than 2400"},
      {"a pattern of 150,000 rests played 2,000 times",
       {{"scenes/s.json", sceneOf(sound("sounds/rests.json"))},
        {"sounds/rests.json", R"({"patterns": {"A": ")" + restPattern +
                                  R"("}, "sequences": [{"play": )" + manyPlays + "}]}"}},
       nullptr,
       "sounds/rests.json: sequences[0].play: plays more than 200000 steps",
       nullptr},
      {"one rest repeated past the steps",
       {{"scenes/s.json", sceneOf(sound("sounds/rests.json"))},
        {"sounds/rests.json", R"({"sequences": [{"notes": ")" + repeated("r:0.001 ", 1000) +
                                  R"(", "repeat": 1000, "tempo": 1000}]})"}},
       nullptr,
       "sounds/rests.json: sequences[0]: walks 1000000 steps",
       nullptr},
      {"a path of 50,000 segments",
       {{"scenes/s.json", sceneOf(sprite("art/long.svg"))}, {"art/long.svg", longPath}},
       "wait 120\nscreenshot last\n",
       "Picture: SpriteRenderer.sprite: picture art/long.svg: holds",
       nullptr,
       "picture art/long.svg: holds"},
      {"a path of 2,000 segments is drawn",
       {{"scenes/s.json", sceneOf(sprite("art/short.svg"))}, {"art/short.svg", smallPath}},
       "wait 120\nscreenshot last\n",
       nullptr,
       nullptr},
      {"a path of 7,990 segments, at the limit, is drawn",
       {{"scenes/s.json", sceneOf(R"({"name": "Picture", "scale": [10, 10, 1], "components": [)"
                                  R"({"type": "SpriteRenderer", "sprite": "art/limit.svg"}]})")},
        {"art/limit.svg", limitPath}},
       "wait 120\nscreenshot last\n",
       nullptr,
       nullptr,
       nullptr,
       "picture art/limit.svg"},
      {"six pictures at the limit of their numbers are drawn", pictures(6),
       "wait 120\nscreenshot last\n", nullptr, nullptr},
      {"eight pictures at the limit of their numbers in one scene", pictures(8),
       "wait 120\nscreenshot last\n",
       "scenes/s.json: P6: SpriteRenderer.sprite: the pictures of the scene hold more than 100000",
       "the pictures of the scene hold more than 100000"},
      {"the size of a picture in a comment is not its size",
       {{"scenes/s.json", sceneOf(sprite("art/c.svg"))},
        {"art/c.svg",
         R"(<!-- <svg width="10" height="10"> --><svg xmlns="http://www.w3.org/2000/svg" )"
         R"(width="30000" height="30000"></svg>)"}},
       nullptr,
       "picture art/c.svg: declares 30000 x 30000 pixels",
       nullptr},
      {"3,000 dynamic boxes at one point",
       {{"scenes/s.json", sceneOf(boxes(3000, 0))}},
       nullptr,
       "scenes/s.json: B",
       "pairs of overlapping colliders"},
      {"300 dynamic boxes at one point play",
       {{"scenes/s.json", sceneOf(boxes(300, 0))}},
       nullptr,
       nullptr,
       nullptr},
      {"6,000 dynamic boxes apart",
       {{"scenes/s.json", sceneOf(boxes(6000, 2))}},
       nullptr,
       "Rigidbody.bodyType: the scene starts with more than 5000 dynamic bodies",
       "more than 5000 dynamic bodies"},
      {"4,000 dynamic boxes apart play",
       {{"scenes/s.json", sceneOf(boxes(4000, 2))}},
       nullptr,
       nullptr,
       nullptr},
      {"repeats nested with no wait inside",
       {{"scenes/s.json", sceneOf("")}},
       "repeat 1000000\nrepeat 1000000\nlog x\nend\nend\n",
       nullptr,
       "run.play:3: more than 100000 commands in frame 0"},
      {"a script that starts with a byte-order mark",
       {{"scenes/s.json", sceneOf("")}},
       "\xEF\xBB\xBFwait 120\n",
       nullptr,
       nullptr},
      {"a pref key that is not UTF-8",
       {{"scenes/s.json", sceneOf("")}},
       "pref \xFF\xFE 1\n",
       nullptr,
       "run.play:1: the key"},
  };
}

TEST(InputBudget, EachInputPlaysWithinItsBudgetOrIsRefusedWithItsError) {
  // The process id keeps test processes running at the same time out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("kf-budget-" + std::to_string(::getpid()));
  for (const Case& c : cases()) {
    // Adds the case's name to any failure in this turn of the loop, which one shared TEST would
    // not show otherwise.
    SCOPED_TRACE(c.name);
    // Removes the files, saved data, script and screenshots of the previous case, so none of them
    // can affect this one. It also clears what an interrupted run with the same process id left
    // behind.
    fs::remove_all(root);
    const fs::path content = root / "content";
    for (auto& [path, text] : c.files) {
      // Creates the content folder too, which the build.json written below depends on.
      fs::create_directories((content / path).parent_path());
      // Binary mode keeps the bytes as given. The stream is a temporary, closed at the end of the
      // statement, so the file is complete before the child starts.
      std::ofstream(content / path, std::ios::binary) << text;
    }
    if (!c.files.count("build.json"))
      std::ofstream(content / "build.json") << R"({"scenes": ["scenes/s.json"]})";

    Outcome check = run(root, {"--check-content", "--content", content.string()});
    if (c.checkError) {
      // The check must exit with exactly 1. A crash or a timeout gives -1 and fails here even if
      // the expected text was printed.
      EXPECT_EQ(check.status, 1) << check.output;
      EXPECT_NE(check.output.find(c.checkError), std::string::npos) << check.output;
    } else {
      EXPECT_EQ(check.status, 0) << check.output;
    }

    // The data folder lies inside `root`, so the play starts without saved preferences and leaves
    // the user's own alone.
    std::vector<std::string> args = {"--headless", "--content", content.string(), "--data-dir",
                                     (root / "data").string()};
    if (c.script) {
      // The name run.play shows up in the expected script errors. Binary mode matters for the
      // cases with a byte-order mark and with bytes that are not UTF-8.
      std::ofstream(root / "run.play", std::ios::binary) << c.script;
      args.insert(args.end(), {"--script", (root / "run.play").string(), "--screenshot-dir",
                               (root / "shots").string()});
    } else {
      args.insert(args.end(), {"--frames", "120"});
    }
    Outcome play = run(root, args);
    if (c.playError) {
      // Any status but 0 will do, -1 included; the text looked for next tells the expected refusal
      // from some other failure.
      EXPECT_NE(play.status, 0) << play.output;
      EXPECT_NE(play.output.find(c.playError), std::string::npos) << play.output;
    } else {
      EXPECT_EQ(play.status, 0) << play.output;
    }
    if (c.playNever) {
      EXPECT_EQ(play.output.find(c.playNever), std::string::npos) << play.output;
    }
    if (c.playNote) {
      EXPECT_NE(play.output.find(c.playNote), std::string::npos) << play.output;
    }
    // Refused inputs are held to the same budget as accepted ones: finding out that an input is
    // too large must itself be cheap.
    for (const Outcome* r : {&check, &play}) {
      if (kTimed) {
        EXPECT_LE(r->maxRssMb, 512) << r->output;
        EXPECT_LE(r->cpuSeconds, 2.0) << r->output;
      }
    }
    // The EXPECT checks don't stop the test, so this line is printed for failed cases too and
    // shows how near each one comes to the budget.
    std::printf("%-60s check %.2f s %ld MB, play %.2f s %ld MB\n", c.name, check.cpuSeconds,
                check.maxRssMb, play.cpuSeconds, play.maxRssMb);
  }
  fs::remove_all(root);
}

}  // namespace
