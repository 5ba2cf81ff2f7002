#include "localisation/TextData.h"

#include <cstddef>
#include <span>

namespace kf {
namespace {

struct Entry {
  int id;
  const char* str;
};

// Deliberately not constexpr: the tables are built at compile time, so reaching this stops the
// build instead of letting one text silently replace another.
void badTextNumber() {}

constexpr void fill(std::array<const char*, kTextCount>& out, std::span<const Entry> entries) {
  for (const Entry& e : entries) {
    if (e.id < 0 || e.id >= kTextCount || out[static_cast<std::size_t>(e.id)] != nullptr) {
      badTextNumber();
      continue;
    }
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

// The title stays KETTLEFERN in Latin letters. НАЧНЕМ answers START and must keep fitting the
// 14-blank gap of caption 1; НЕ in caption 22 is what room 4's touch area covers.
constexpr Entry kRussianText[] = {
    {0, "НАЧНЕМ"},
    {1, "ДАВАЙ              ИГРУ"},
    {2, "ХОРОШО. НО НУЖНО\nСМЕНИТЬ ФОН"},
    {3, "ПЛОХОЙ ВЫБОР"},
    {4, "СОЙДЕТ..."},
    {5, "ПОПРОБУЙ ЕЩЕ"},
    {6, "НАВЕРНОЕ, ТЫ ХОЧЕШЬ\nУПРАВЛЯТЬ ГЕРОЕМ"},
    {7, "ВОТ ТЕБЕ КНОПКА"},
    {8, "ХА-ХА,\nТЫ КАК ОБЕЗЬЯНКА"},
    {9, "ОЙ. Я ПРО НЕЕ ЗАБЫЛ\nДЕРЖИ"},
    {10, "ОСТАЛАСЬ ЕЩЕ ОДНА КНОПКА"},
    {11, " ГДЕ-ТО Я УЖЕ ВИДЕЛ\nЧТО-ТО ПОХОЖЕЕ "},
    {12, "ДА ТЫ НАСТОЯЩИЙ СЫЩИК!"},
    {13, "А ВОТ И КЛЮЧ!"},
    {14, "ВСЕ В ТВОИХ\nРУКАХ"},
    {15, "КАК ЖЕ ЕЕ НАЖАТЬ?"},
    {16, "СЛИШКОМ ТЕМНО\nМОЖЕШЬ СДЕЛАТЬ СВЕТЛЕЕ?"},
    {17, "СЛИШКОМ СВЕТЛО\nМОЖЕШЬ СДЕЛАТЬ ТЕМНЕЕ?"},
    {18, "ТАК-ТО ЛУЧШЕ. СПАСИБО"},
    {19, "ДЕРЖИ\nСУПЕРКЛЮЧ!!!"},
    {20, "ПОСМОТРИМ, КАК ТЫ\nС ЭТИМ СПРАВИШЬСЯ"},
    {21, "ВЫБРОСИ\nЕГО"},
    {22, "ДВЕРЬ НЕ ОТКРЫТА"},
    {23, "ТЫ НЕ ПРОЙДЕШЬ!"},
    {24, "ТЕБЕ НЕ\nПРОРВАТЬСЯ"},
    {25, "ЕЩЕ НЕМНОГО"},
    {26, "ДВОЙНОЙ ПРЫЖОК"},
    {27, " НАУЧИСЬ ВЫЖИВАТЬ "},
    {28, "СОГРЕЙСЯ"},
    {29, "ВОТ ТЕБЕ КОСТЕР"},
    {30, "СПРЯЧЬ ИГРУ"},
    {31, "ТЕПЕРЬ ДУМАЙ САМ"},
    {32, "ПРИХОДИ\nНОЧЬЮ"},
    {33, " "},
    {34, "RIP "},
    {35, "Я всегда был один,\nно потом встретил ее"},
    {36, "Мы стали\nотличной командой"},
    {37, "Она ничего\nне боялась"},
    {38, "Я был готов\nна все ради нее"},
    {39, "Я делюсь с ней всем"},
    {40, "Слова"},
    {41, "помогали"},
    {42, "стать"},
    {43, "ближе"},
    {44, "К ней всегда есть путь"},
    {45, "Мы дополняли друг друга "},
    {46, "Неужели я предал ее?"},
    {47, "Теперь я иду\nсвоим путем один"},
    {48, "Я ничего\nне хочу делать"},
    {49, "Я делаю все, что могу!\nНо стою на месте"},
    {50, "Я разрушил все,\nчто двигало меня"},
    {51, "Пусть мной управляют\nдругие силы.\nЯ это запомню"},
    {52, "Я изменил\nсвою точку зрения"},
    {53, "Я все время описывал\nрешение"},
    {54, "ПРИВЕТ. ЗАЧЕМ ТЫ СЮДА ИДЕШЬ?"},
    {55, "ДАЛЬШЕ НИЧЕГО ИНТЕРЕСНОГО НЕТ"},
    {56, "ВОТ.\nТЫ ДОШЕЛ ДО КРАЯ"},
    {57, "Ты точно хочешь\nначать сначала?"},
    {61, "ПРОПУСТИТЬ\nУРОВЕНЬ"},
    {62, "Попробовать еще?"},
    {63, "Это баг\nЗабудь"},
    {64, "Сначала найди счастливый финал"},
    {70, "Привет"},
    {71, "Препятствие"},
    {72, "Поверь в себя"},
    {73, "IQ тест"},
    {74, "IQ тест 2"},
    {75, "Найди все цветы"},
    {76, "Коробка"},
    {77, "Другой путь"},
    {78, "Я не дам ей исчезнуть"},
    {79, "Тебе нужно найти свет"},
    {80, "Это было веселое путешествие"},
    {81, "Спасибо, что помог нам"},
    {82, "Пока"},
    {83, "Пока"},
    {84,
     "Больше уровней нет.\n"
     "Их немного, потому что\n"
     "я не хотел повторяться.\n"
     "Надеюсь, тебе понравилась история.\n"
     "Я рад, что ты в нее сыграл.\n"
     "\n"
     "Спасибо! Я никогда не думал,\n"
     "что в мои игры будут играть.\n"
     "До свидания"},
    {86, "Подожди меня"},
    {87, "Дай мне руку"},
    {88, "Я больше тебя не трону"},
    {91, "НАДЕЮСЬ, ТЫ ПОМНИШЬ"},
    {99, "KETTLEFERN"},
};

constexpr Entry kRussianHelp[] = {
    {0, "Нажми на слово\nНАЧНЕМ."},
    {1, "Проведи по экрану. Не выбирай\nсторону с шипами!"},
    {2, "Прыгни и перетащи кнопку\nв левый нижний угол."},
    {3,
     "Нажми на паузу и забери\n"
     "треугольник у кнопки Продолжить."},
    {4, "Ключ рядом с кнопкой прыжка."},
    {5,
     "Платформы во второй комнате\n"
     "можно двигать пальцами. Не забудь\n"
     "ключ из первой комнаты."},
    {6,
     "Чтобы бросить ключ, нажми\n"
     "на героя. Положи ключ на кнопку."},
    {7,
     "Открой Настройки устройства.\n"
     "Сделай экран ярче или темнее.\n"
     "Отключи автояркость."},
    {8, "Двигай ключ пальцем."},
    {9, "Встань на ключ\nи подними его."},
    {10, "Подойди к стене\nи выбрось ключ за край экрана"},
    {11, "Держи палец на слове НЕ\n(не забудь про ключ)."},
    {12, "Толкай героя ключом"},
    {13, "Шаром с шипами можно управлять,\nнаклоняя устройство."},
    {14,
     "Разбей стену ключом сверху.\n"
     "Положи ключ на вторую зеленую кнопку.\n"
     "Для двойного прыжка нажми прыжок\n"
     "двумя пальцами сразу, держа их\n"
     "не слишком близко друг к другу."},
    {15, "Потри героя."},
    {16, "Нажми кнопку Домой."},
    {17,
     "Перетащи огонь к датчику.\n"
     "Подвинь дерево к краю и встань на него.\n"
     "Смахни солнце пару раз.\n"
     "Выйди за экран, но недалеко, а то умрешь.\n"
     "Иди к дому с ключом."},
    {18, "Смахни солнце и зайди\nв дом, когда стемнеет."},
    {19, "Переведи дату на устройстве на год назад."},
    {20, "Поставь героя под дверь."},
    {21, "Она может прыгнуть на героя.\nШипы справа ненастоящие."},
    {22, "Используй тело как платформу."},
    {23, "Нажми Поделиться в меню."},
    {24, "Слова можно двигать\nи вставать на них."},
    {25,
     "Заберись на уступ в левом верхнем углу\n"
     "и прыгни вправо, над экраном."},
    {26, "Используй шипы, чтобы вернуть героя в начало."},
    {27, "Пожертвуй девушкой. "},
    {28, "Создавай платформы, нажимая на экран."},
    {29, "Наклони устройство,\nчтобы изменить гравитацию."},
    {30, "Не двигайся"},
    {31,
     "Зажми кнопки Влево и Вправо,\n"
     "чтобы открыть дверь.\n"
     "(или нажми на дверь и подожди 6 сек)"},
    {32, "Сломай кнопки, нажимая на них"},
    {33, "Наклоняй устройство."},
    {34,
     "Надеюсь, ты знаешь, что нужно\n"
     "сделать в начале\n"
     "для счастливого финала."},
    {35, "<3"},
    {36,
     "Надо было читать описание.\n"
     "Нажми ВЛЕВО ВЛЕВО\n"
     "ВПРАВО ВПРАВО ПРЫЖОК ПРЫЖОК"},
    {41, "Просто подойди ближе"},
    {42, "Просто перепрыгни"},
    {43, "Прыгай. Пробуй еще"},
    {44, "Нажми на I в IQ"},
    {45, "Нажми на все цветы,\nне забудь про цветы в меню"},
    {46, "Покрути устройство"},
    {47, "Используй фигуры как платформы"},
    {48, "Иди назад"},
    {49, "Нажми на паузу,\nпока она не исчезла"},
};

constexpr Entry kRussianDesktopHelp[] = {
    {7, "Здесь: F5 темнее, F6 ярче (или подсветка самого экрана)."},
    {13, "Здесь: наклон: I, J, K, L (U: прямо) или правый стик геймпада."},
    {14, "Здесь: Вверх и Пробел вместе, на геймпаде вверх и A."},
    {16, "Здесь: нажмите H или уйдите из окна и вернитесь в него."},
    {19, "Здесь: F7 переводит дату на год назад (или часы компьютера)."},
    {29, "Здесь: наклон: I, J, K, L (U: прямо) или правый стик геймпада."},
    {33, "Здесь: наклон: I, J, K, L (U: прямо) или правый стик геймпада."},
    {46, "Здесь: держите J или L (или правый стик), и оно перевернётся."},
};
constexpr const char* kRussianDesktopF1 = "F1: все жесты телефона на этом компьютере";

constexpr LanguageTexts kRussian =
    build(kRussianText, kRussianHelp, kRussianDesktopHelp, kRussianDesktopF1,
          {.startPos = {0.45f, 3.0f, 0},
           .touchPos = {-0.85f, -0.5f, 0},
           .v1 = {94.0f, 3.0f, 0},
           .v2 = {97.0f, 3.0f, 0},
           .v3 = {98.0f, 2.0f, 0},
           .v4 = {100.5f, 2.0f, 0}});

}  // namespace

const LanguageTexts& englishTexts() { return kEnglish; }
const LanguageTexts& russianTexts() { return kRussian; }

}  // namespace kf
