/*
 * Appends one message per finding to the caller's list without clearing it, so the same list can
 * gather several scenes. Level scenes are picked out by build index and need a root director,
 * while level-select buttons are checked in every scene whatever its index. What a button may
 * start is asked of levelButton, not restated here.
 */
#include "levels/levelCheck.h"

#include "engine/ui/Ui.h"
#include "levels/levelButton.h"
#include "levels/worldScr.h"

namespace {

// The upper end is excluded: with levels in scenes 3 to 11, index 11 passes and 12 does not.
bool isLevelScene(int buildIndex) {
  return buildIndex >= worldScr::kFirstLevelScene &&
         buildIndex < worldScr::kFirstLevelScene + worldScr::kLevels;
}

// Empty when there is no child or the first child has no text; later children are not tried.
std::string caption(const kf::Object& o) {
  if (o.children().empty()) return {};
  const kf::UiText* t = o.children().front()->get<kf::UiText>();
  return t ? t->text : std::string();
}

}  // namespace

void checkLevelScene(const std::string& file, int buildIndex, const kf::Scene& scene,
                     std::vector<std::string>& errors) {
  if (isLevelScene(buildIndex)) {
    bool found = false;
    // Name and component must sit on the same root, so a director on a child object does not
    // count.
    for (const kf::Object* r : scene.roots)
      if (r->name == worldScr::kObject && r->get<worldScr>()) found = true;
    if (!found)
      errors.push_back(file + ": " + worldScr::kObject +
                       ": worldScr: a level scene needs a root object \"_Scriptor\" carrying "
                       "the level director (scene " +
                       std::to_string(buildIndex) + ", level " + std::to_string(buildIndex - 2) +
                       ")");
  }
  for (const auto& o : scene.owned)
    for (const auto& c : o->components()) {
      const auto* b = dynamic_cast<const levelButton*>(c.get());
      if (!b) continue;
      if (b->id == 0) {
        const std::string text = caption(*o);
        if (!levelButton::startsSomething(levelButton::captionNumber(text)))
          errors.push_back(file + ": " + o->path() +
                           ": levelButton.id: 0 takes the level from the caption of the first "
                           "child, and \"" +
                           text + "\" is not a level from 1 to 9");
      } else if (!levelButton::startsSomething(b->id)) {
        errors.push_back(file + ": " + o->path() + ": levelButton.id: " + std::to_string(b->id) +
                         " is no level (1 to 9) nor the bonus world (11)");
      }
    }
}
