#include "localisation/TextData.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "localisation/Translation.h"

namespace kf {
namespace {

// One line of a list. The number stands beside its text instead of following from its position, so
// a list can have gaps (the captions jump from 57 to 61) and a line can be moved without
// renumbering the rest. Valid numbers run from 0 to kTextCount - 1, that is 99.
struct Entry {
  int id;
  const char* str;
};

// Deliberately not constexpr: the tables are built at compile time, so reaching this stops the
// build instead of letting one text silently replace another.
void badTextNumber() {}

// Spreads a list over the slots of `out`. A null slot has two meanings: during the build it says
// "still free", and in the finished table it says "no text". That is why `out` must arrive with
// all its slots null, which the {} initialisers in LanguageTexts provide. For example, {57, ...}
// followed by {61, ...} fills slots 57 and 61 and leaves 58, 59 and 60 null, so
// LocScr::getText(58) stays the empty string.
constexpr void fill(std::array<const char*, kTextCount>& out, std::span<const Entry> entries) {
  for (const Entry& e : entries) {
    // The range is tested before the slot is read, and the order matters: || stops at the first
    // true test, so -1 or 100 never becomes an index. A number in range is then refused if its
    // slot is taken; a second {57, ...} would find the first text's pointer there.
    if (e.id < 0 || e.id >= kTextCount || out[static_cast<std::size_t>(e.id)] != nullptr) {
      badTextNumber();
      // This only matters if fill() is ever called at run time: the bad entry is passed over and
      // the text placed first keeps its slot. For the constexpr tables below, the call before it
      // has already ended the build.
      continue;
    }
    // Only the pointer is stored, not the characters. That is enough for string literals; a text
    // assembled at run time would need an owner that outlives the table.
    out[static_cast<std::size_t>(e.id)] = e.str;
  }
}

constexpr LanguageTexts build(std::span<const Entry> text, std::span<const Entry> help,
                              std::span<const Entry> desktopHelp, const char* desktopF1,
                              LanguageTexts positions) {
  fill(positions.text, text);
  fill(positions.help, help);
  fill(positions.desktopHelp, desktopHelp);
  positions.desktopF1 = desktopF1;
  return positions;
}

// Captions are drawn large on a screen 16 units wide, so their lines stay short. Apostrophes are
// the typographic ’; leading, trailing and doubled blanks are deliberate.
constexpr Entry kEnglishText[] = {
    {0, "START"},
    {1, "LET’S              THE GAME"},
    {2, "GOOD. BUT WE NEED TO\nCHANGE THE BACKGROUND"},
    {3, "BAD CHOICE"},
    {4, "THAT’LL DO..."},
    {5, "TRY AGAIN"},
    {6, "YOU PROBABLY WANT TO\nCONTROL THE CHARACTER"},
    {7, "HERE’S THE BUTTON"},
    {8, "HA-HA,\nYOU’RE LIKE THE MONKEY"},
    {9, "OUCH. I FORGOT ABOUT IT\nTAKE IT"},
    {10, "ONE MORE BUTTON LEFT"},
    {11, " SOMEWHERE I’VE SEEN\nSOMETHING SIMULAR "},
    {12, "YOU’RE THE TRUE DETECTIVE!"},
    {13, "HERE’S THE KEY!"},
    {14, "IT’S ALL IN\nYOUR HANDS"},
    {15, "HOW DO YOU PRESS IT?"},
    {16, "TOO DARK\nCAN YOU MAKE IT BRIGHTER?"},
    {17, "TOO BRIGHT\nCAN YOU MAKE IT DARKER?"},
    {18, "THAT’S BETTER. THANKS"},
    {19, "TAKE THIS\nSUPER KEY!!!"},
    {20, "LET’S SEE HOW\nYOU’LL HANDLE THIS"},
    {21, "THROW\nIT AWAY"},
    {22, "THE DOOR IS NOT OPEN"},
    {23, "YOU SHALL NOT PASS!"},
    {24, "YOU WON’T\nBREAK THROUGH"},
    {25, "A LITTLE BIT FURTHER"},
    {26, "DOUBLE JUMP"},
    {27, " LEARN TO SURVIVE "},
    {28, "GET WARM"},
    {29, "A CAMPFIRE FOR YOU"},
    {30, "HIDE THE GAME"},
    {31, "NOW THINK FOR YOURSELF"},
    {32, "COME\nAT NIGHT"},
    {33, " "},
    {34, "RIP "},
    {35, "I’ve always been alone,\nbut then I met her"},
    {36, "We’ve become\na very good team"},
    {37, "She was afraid\nof nothing"},
    {38, "I was ready to do\neverything for her"},
    {39, "I share everything with her"},
    {40, "Words"},
    {41, "were helping"},
    {42, "to become"},
    {43, "closer"},
    {44, "There’s always a way to her"},
    {45, "We supplemented each other "},
    {46, "Did I betray her?"},
    {47, "Now I’m making\nmy way alone"},
    {48, "I don’t want to\ndo anything"},
    {49, "I’m doing all I can!\nBut I stay still"},
    {50, "I destroyed everything\nthat was moving me"},
    {51, "Let other forces\nto control me.\nI’ll remember it"},
    {52, "I’ve changed\nmy point of view"},
    {53, "I’ve been describing \nthe solution"},
    {54, "HI. WHY ARE YOU GOING HERE?"},
    {55, "THERE IS NOTHING INTERESTING AHEAD"},
    {56, "THERE.\nYOU’VE COME TO THE EDGE"},
    {57, "Are you sure you\nwant to start over?"},
    {61, "SKIP\nLEVEL"},
    {62, "Try again?"},
    {63, "That’s a bug\nForget it"},
    {64, "Find happy ending of the story first"},
    {70, "Hello"},
    {71, "The obstacle"},
    {72, "Believe in yourself"},
    {73, "IQ test"},
    {74, "IQ test 2"},
    {75, "Find all the flowers"},
    {76, "The box"},
    {77, "Another way"},
    {78, "I won’t let her vanish"},
    {79, "You need to find the light"},
    {80, "That was a fun journey"},
    {81, "Thanks for helping us"},
    {82, "Bye"},
    {83, "Bye"},
    {84,
     "There are no more levels.\n"
     "There are few of them because\n"
     "I didn’t want to repeat myself.\n"
     "I hope you liked the story.\n"
     "I’m glad you played the game.\n"
     "\n"
     "Thank you! I never thought\n"
     "I’d make games that people play.\n"
     "Good bye"},
    {86, "Wait for me"},
    {87, "Give me your hand"},
    {88, "I won’t touch you again"},
    {91, "I HOPE YOU REMEMBER"},
    {99, "KETTLEFERN"},
};

// Help texts have their own numbering; 37 to 40 and everything from 50 up are unfilled, so
// LocScr::getHelpRoom(40) gives the empty string. Literals standing side by side without a comma
// join into one string, so help 1 is a single text with one line break in it. The breaks are set
// by hand with \n, and each piece but the last needs its own, or two lines run together. Some
// helps quote a caption, such as START in help 0 and NOT in help 11, and have to change with it.
constexpr Entry kEnglishHelp[] = {
    {0, "Press the word\nSTART."},
    {1,
     "Swipe the screen.  Don’t choose\n"
     "the side with the spikes!"},
    {2, "Jump and move the button\nto the lower-left corner."},
    {3, "Press Pause\nand take the triangle from Continue."},
    {4, "The key is next to Jump button."},
    {5,
     "You can move the platforms in the\n"
     "second room with your fingers. Don’t forget\n"
     "the key from the first room."},
    {6,
     "Throw the key away by tapping on\n"
     "the character. Put it on the button."},
    {7,
     "Go to the your device’s  Settings\n"
     "Make the screen brighter or darker.\n"
     "disable Auto Brightness"},
    {8, "Move the key with your finger."},
    {9, "Get on the key \n and lift it."},
    {10, "Approach the wall\nand throw the key behind the screen"},
    {11, "Put your finger on NOT\n(don’t forget the key)."},
    {12, "Push the character with the key"},
    {13,
     "You can control the ball with spikes\n"
     "by tilting the device."},
    {14,
     "Break the wall with the key from above.\n"
     "Put the key on the second green button.\n"
     "For a double jump tap Jump with\n"
     "two fingers at once, holding them\n"
     "not too close to each other."},
    {15, "Rub the character."},
    {16, "Press HOME on your device."},
    {17,
     "Drag the fire to the detector.\n"
     "Move the tree to the edge and stand on it.\n"
     "Swipe the sun a couple of times.\n"
     "Go off-screen, but not too far, or you die.\n"
     "Go to the house with the key."},
    {18, "Swipe the sun and enter \nthe house when it’s dark."},
    {19, "Change the date on your device to one year earlier."},
    {20, "Put the character under the door."},
    {21,
     "She can jump on the character.\n"
     "The spike on the right are false."},
    {22, "Use the body as a platform."},
    {23, "Press Share in Menu."},
    {24, "You can move words\nand get on them."},
    {25,
     "Get on the ledge in the upper-left corner\n"
     "and jump to the right, above the screen."},
    {26, "Use the spikes to move the character to the start."},
    {27, "Sacrifice the girl. "},
    {28, "Create platform by tapping on the screen."},
    {29, "Tilt the device,\nto change the gravity."},
    {30, "Don’t move"},
    {31,
     "Press and hold Left and Right buttons\n"
     "to open the door.\n"
     "(or press on door and wait 6 sec)"},
    {32, "Destroy the buttons by tapping on them"},
    {33, "Tilt the device."},
    {34,
     "Hope you know what\n"
     "you need to do at the beginning\n"
     "for happy ending."},
    {35, "<3"},
    {36,
     "You should have read the description.\n"
     "Press LEFT LEFT\n"
     "RIGHT RIGHT JUMP JUMP"},
    {41, "Just come closer"},
    {42, "Just jump over it"},
    {43, "Jump. Try more"},
    {44, "Press I in IQ"},
    {45, "Press on all the flowers,\ndon’t forget flowers in Menu"},
    {46, "Spin the device"},
    {47, "Use figures as platforms"},
    {48, "Go back"},
    {49, "Press Pause before\nshe vanishes"},
};

// Below the help texts that name a phone's gesture, on a desktop only: the keys and gamepad
// buttons that stand in for it (the desktop's F1 help lists them all). Chapters 7 (brightness),
// 13, 29 and 33 (tilt), 14 (two fingers), 16 (Home), 19 (the date) and level 6 (scene 8: spin).
constexpr Entry kEnglishDesktopHelp[] = {
    {7, "Here: F5 darker, F6 brighter (or the display’s own backlight)."},
    {13, "Here: tilt with I, J, K, L (U: upright) or a gamepad’s right stick."},
    {14, "Here: hold Up and Space together, or up and A on a gamepad."},
    {16, "Here: press H, or leave the window and come back to it."},
    {19, "Here: F7 sets the date a year back (or set the computer’s clock back)."},
    {29, "Here: tilt with I, J, K, L (U: upright) or a gamepad’s right stick."},
    {33, "Here: tilt with I, J, K, L (U: upright) or a gamepad’s right stick."},
    {46, "Here: hold J or L (or push the right stick) to turn the device round."},
};
constexpr const char* kEnglishDesktopF1 = "F1: every phone gesture on this computer";

// The START word sits in the 14 blanks of caption 1; the NOT word of room 4 and the four narration
// words move with their captions, hence the other places below.
constexpr LanguageTexts kEnglish =
    build(kEnglishText, kEnglishHelp, kEnglishDesktopHelp, kEnglishDesktopF1,
          {.startPos = {-1.0f, 3.0f, 0},
           .touchPos = {1.5f, -0.5f, 0},
           .v1 = {93.0f, 3.0f, 0},
           .v2 = {97.0f, 3.0f, 0},
           .v3 = {99.2f, 2.0f, 0},
           .v4 = {102.5f, 2.0f, 0}});

// Where a translation's captions are longer or shorter than English, the objects beside them
// move: its own places, by language code. A language without a row keeps English's.
struct Places {
  const char* code;
  LanguageTexts places;
};
// НАЧНЕМ answers START and must keep fitting the 14-blank gap of caption 1; НЕ in caption 22 is
// what room 4's touch area covers.
const Places kPlaces[] = {
    {"ru",
     {.startPos = {0.45f, 3.0f, 0},
      .touchPos = {-0.85f, -0.5f, 0},
      .v1 = {94.0f, 3.0f, 0},
      .v2 = {97.0f, 3.0f, 0},
      .v3 = {98.0f, 2.0f, 0},
      .v4 = {100.5f, 2.0f, 0}}},
};

struct Language {
  const char* code;
  int order;
  LanguageTexts texts;
};

// English first, then every translation in its order. Filled while statics are made (each
// translation registers itself), read only after; each language keeps its place in memory, so a
// reference to its texts stays good.
std::vector<std::unique_ptr<Language>>& languages() {
  static std::vector<std::unique_ptr<Language>> all = [] {
    std::vector<std::unique_ptr<Language>> v;
    v.push_back(std::make_unique<Language>(Language{"en", 0, kEnglish}));
    return v;
  }();
  return all;
}

// A translation's entry replaces English's; a number it leaves out keeps the English text.
void put(std::array<const char*, kTextCount>& out, std::span<const TextEntry> entries) {
  for (const TextEntry& e : entries)
    if (e.id >= 0 && e.id < kTextCount && e.str) out[static_cast<std::size_t>(e.id)] = e.str;
}

}  // namespace

TranslationRegistrar::TranslationRegistrar(const Translation& t) {
  Language l{t.code, t.order, kEnglish};
  for (const Places& p : kPlaces)
    if (std::string_view(p.code) == t.code) {
      l.texts.startPos = p.places.startPos;
      l.texts.touchPos = p.places.touchPos;
      l.texts.v1 = p.places.v1;
      l.texts.v2 = p.places.v2;
      l.texts.v3 = p.places.v3;
      l.texts.v4 = p.places.v4;
    }
  put(l.texts.text, t.text);
  put(l.texts.help, t.help);
  put(l.texts.desktopHelp, t.desktopHelp);
  if (t.desktopF1) l.texts.desktopF1 = t.desktopF1;
  auto& all = languages();
  auto at = std::find_if(all.begin() + 1, all.end(),
                         [&](const std::unique_ptr<Language>& o) { return o->order > t.order; });
  all.insert(at, std::make_unique<Language>(l));
}

int languageCount() { return static_cast<int>(languages().size()); }

const LanguageTexts& languageTexts(int index) {
  const auto& all = languages();
  return index >= 0 && index < languageCount() ? all[static_cast<std::size_t>(index)]->texts
                                               : all.front()->texts;
}

const char* languageCode(int index) {
  const auto& all = languages();
  return index >= 0 && index < languageCount() ? all[static_cast<std::size_t>(index)]->code
                                               : all.front()->code;
}

int languageIndex(std::string_view code) {
  const auto& all = languages();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (code == all[i]->code) return static_cast<int>(i);
  return -1;
}

const LanguageTexts& englishTexts() { return kEnglish; }
const LanguageTexts& russianTexts() { return languageTexts(languageIndex("ru")); }

}  // namespace kf
