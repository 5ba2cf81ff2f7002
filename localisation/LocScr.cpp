/*
 * Copies one language's texts and places into the static table and answers lookups by number from
 * it. Until setLaguage() has loaded a language, the lookups give empty strings. The three getters
 * share one bounds check, and desktopLines() builds on them for the help windows.
 */
#include "localisation/LocScr.h"

#include <cstddef>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/core/Reflect.h"
#include "engine/runtime/Engine.h"
#include "localisation/TextData.h"

namespace {
// A fresh process has loaded no language yet.
const GameStateReset kReset([] {
  for (auto& s : LocScr::text) s.clear();
  for (auto& s : LocScr::helpRoomText) s.clear();
  for (auto& s : LocScr::desktopHelp) s.clear();
  LocScr::desktopF1.clear();
  LocScr::startPos = LocScr::touchPos = {};
  LocScr::v1 = LocScr::v2 = LocScr::v3 = LocScr::v4 = {};
  LocScr::YEAR = 0;
});
}  // namespace

void LocScr::setLaguage(int newLang) {
  // Read before the range check, so the year is refreshed even when no language is loaded.
  if (kf::Engine::exists()) YEAR = kf::Engine::get().device.now().year;

  if (newLang < 0 || newLang >= kf::languageCount()) return;
  const kf::LanguageTexts* lang = &kf::languageTexts(newLang);

  for (std::size_t n = 0; n < kCount; ++n) {
    // A null text or help entry leaves the string already there, while a null desktop line is
    // emptied, so no line of the previous language lingers under a help text.
    if (lang->text[n]) text[n] = lang->text[n];
    if (lang->help[n]) helpRoomText[n] = lang->help[n];
    desktopHelp[n] = lang->desktopHelp[n] ? lang->desktopHelp[n] : "";
  }
  desktopF1 = lang->desktopF1 ? lang->desktopF1 : "";
  // Appending relies on the loop above having just rewritten this entry to its bare prefix;
  // otherwise a second load in 2024 would give "RIP 20242024".
  text[kf::kYearText] += std::to_string(YEAR);

  startPos = lang->startPos;
  touchPos = lang->touchPos;
  v1 = lang->v1;
  v2 = lang->v2;
  v3 = lang->v3;
  v4 = lang->v4;
}

namespace {
// The getters return references, so the answer for a number out of range must outlive the call.
const std::string kNone;

const std::string& entry(const std::array<std::string, LocScr::kCount>& list, int id) {
  if (id < 0 || id >= LocScr::kCount) return kNone;
  return list[static_cast<std::size_t>(id)];
}
}  // namespace

const std::string& LocScr::getText(int id) { return entry(text, id); }

const std::string& LocScr::getHelpRoom(int id) { return entry(helpRoomText, id); }

const std::string& LocScr::getDesktopHelp(int id) { return entry(desktopHelp, id); }

std::string LocScr::desktopLines(int id) {
  if (!MyConst::desktop) return "";
  const std::string& line = getDesktopHelp(id);
  return line.empty() ? desktopF1 : line + "\n" + desktopF1;
}

// Scripts read LocScr.YEAR; the texts themselves are reached as text.N and help.N.
namespace {
// LocScr cannot be instantiated, so this empty component carries its script name.
struct LocScrNames : kf::Component {};

const bool kRegistered = [] {
  kf::ClassBuilder<LocScrNames> c(kf::detail::registerClass<LocScrNames>("LocScr"));
  c.staticField("YEAR", &LocScr::YEAR);
  return true;
}();
}  // namespace
