// The words of the desktop's own overlays: the F1 help listing the phone's
// gestures on a computer, and the labels of the brightness, date and tilt
// readings. One entry a language, in the game's order (0 English, 1 Russian),
// so that GameHooks::language picks the entry.
#include "app/DesktopTexts.h"

// Program::start hands these to the platform only when ProgramHooks brings no trickTexts of its
// own. A new language goes at the index equal to its number. Within an entry the values are
// positional: the help's title, its lines, the brightness, date and tilt labels, then the words
// for a running recording and for one that failed. The labels are all plain strings, so two
// swapped ones would still compile. Both entries hold the same 13 lines in the same order; a
// changed key has to be edited in each.
std::vector<kf::TrickTexts> desktopTrickTexts() {
  return {
      {"Phone gestures on this computer",
       {"Mouse: your finger.  Touchscreen: several fingers at once",
        "Left, Right (A, D): the arrow buttons; hold both together if you like",
        "Up, W, Space: jump; Up and Space held together (gamepad: up and A): two fingers",
        "Esc: back    P: pause", "F5 / F6: screen darker / brighter",
        "F7 / F8: the phone's date a year back / forward (the game loses focus for a moment)",
        "Setting the computer's date back a year, or F7, sets the phone's date back a year",
        "H, or leaving the window: the Home key (come back to it); elsewhere it pauses",
        "J / L: tilt the phone left / right    I / K: forward / back    U: upright",
        "Gamepad: d-pad or left stick, A jump, B back, Start pause, right stick tilt",
        "Tab / Shift+Tab (LB / RB), arrows where no pad shows: buttons; Enter (X) presses",
        "C (Y): a cursor; arrows (left stick) move it; hold Space, Enter (A): your finger",
        "F11: fullscreen    F1: close this help"},
       "Brightness",
       "Date",
       "Tilt",
       "Recording every input to",
       "Recording stopped, cannot write"},
      {"Жесты телефона на этом компьютере",
       {"Мышь: ваш палец.  Сенсорный экран: несколько пальцев сразу",
        "Влево, Вправо (A, D): кнопки-стрелки; можно держать обе сразу",
        "Вверх, W, Пробел: прыжок; Вверх и Пробел вместе (геймпад: вверх и A): два пальца",
        "Esc: назад    P: пауза", "F5 / F6: экран темнее / ярче",
        "F7 / F8: дата телефона на год назад / вперёд (игра ненадолго теряет фокус)",
        "Перевод даты компьютера на год назад или F7 переводит на год назад дату телефона",
        "H, уход из окна: кнопка «Домой» (вернитесь в него); в других местах пауза",
        "J / L: наклон телефона влево / вправо    I / K: от себя / к себе    U: прямо",
        "Геймпад: крестовина или левый стик, A прыжок, B назад, Start пауза, правый стик наклон",
        "Tab / Shift+Tab (LB / RB), стрелки без пульта: кнопки; Enter (X): нажать",
        "C (Y): курсор; стрелки (левый стик) ведут его; держать Пробел, Enter (A): палец",
        "F11: полный экран    F1: закрыть справку"},
       "Яркость",
       "Дата",
       "Наклон",
       "Запись всего ввода в файл",
       "Запись остановлена, не удаётся писать в файл"},
  };
}
