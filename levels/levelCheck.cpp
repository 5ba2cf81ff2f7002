/*
 * Looks over a loaded scene and appends one line of text to `errors` for each fault, changing
 * nothing in the scene. checkLevelScene first asks level scenes for their director, then makes one
 * pass that judges the pressable sprites as a group, and a second that hands each object to
 * checkProps and tests its level buttons. Only the director test depends on the build index; the
 * others run on whatever scene is given.
 */
#include "levels/levelCheck.h"

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "levels/levelButton.h"
#include "levels/puzzles/level5.h"
#include "levels/puzzles/platno.h"
#include "levels/puzzles/timed.h"
#include "levels/puzzles/touchThisLevel.h"
#include "levels/puzzles/zones.h"
#include "levels/worldScr.h"

namespace {

// The upper bound is exclusive: the scene right after the last level is not a level scene.
bool isLevelScene(int buildIndex) {
  return buildIndex >= worldScr::kFirstLevelScene &&
         buildIndex < worldScr::kFirstLevelScene + worldScr::kLevels;
}

// Reads the first child only. No child, or a first child without a UiText, gives an empty string,
// which the button test reports as no level.
std::string caption(const kf::Object& o) {
  if (o.children().empty()) return {};
  const kf::UiText* t = o.children().front()->get<kf::UiText>();
  return t ? t->text : std::string();
}

// What each level prop needs set on its object to do its part; one line for each fault.
void checkProps(const std::string& file, const kf::Object& o, std::vector<std::string>& errors) {
  // Each line reads file, object path, field, fault. The tests below are independent, so an object
  // with several props can add several lines.
  auto say = [&](const std::string& field, const std::string& what) {
    errors.push_back(file + ": " + o.path() + ": " + field + ": " + what);
  };
  if (const auto* p = o.get<lagAnimButton>()) {
    if (!p->go) say("lagAnimButton.go", "no object to show and hide");
    if (p->times.empty()) say("lagAnimButton.times", "no timetable");
    // Too few positions is a fault, spare ones are not: 5 times with 3 positions is reported, 3
    // times with 5 passes.
    if (!p->notMove && p->vects.size() < p->times.size())
      say("lagAnimButton.vects", std::to_string(p->vects.size()) + " positions for " +
                                     std::to_string(p->times.size()) +
                                     " times; each entry needs one unless notMove is set");
    // Stops at the first negative delay, so a timetable with several still gives one line.
    for (float t : p->times)
      if (t < 0) {
        say("lagAnimButton.times", "a negative delay");
        break;
      }
  }
  if (const auto* p = o.get<touchLevel5>())
    if (p->id < 1 || p->id > 3)
      say("touchLevel5.id", std::to_string(p->id) + " is no flower of the level (1 to 3)");
  if (const auto* p = o.get<platno>()) {
    if (!p->go)
      say("platno.go", "the canvas has no tile");
    else if (!p->go->get<platnoStuff>())
      say("platno.go", "the tile " + p->go->path() + " has no platnoStuff, so nothing wipes it");
    // The sides are tested before their product, because two negative ones would multiply to a
    // plausible count: -3 x -4 gives 12.
    if (p->w < 1 || p->h < 1)
      say("platno.w", std::to_string(p->w) + " x " + std::to_string(p->h) +
                          " makes no tiles; both sides must be 1 or more");
    else if (p->w * p->h > platno::kMaxTiles)
      say("platno.w", std::to_string(p->w) + " x " + std::to_string(p->h) + " = " +
                          std::to_string(p->w * p->h) + " tiles, more than the " +
                          std::to_string(platno::kMaxTiles) + " one frame makes");
  }
  if (const auto* p = o.get<goInvis>()) {
    if (p->speed <= 0 || p->speed > 1)
      say("goInvis.speed", "alpha a physics step must be above 0 and at most 1");
    if (p->delay < 0) say("goInvis.delay", "a negative delay");
    if (!o.get<kf::SpriteRenderer>()) say("goInvis", "no sprite to fade");
  }
  if (const auto* p = o.get<animLag>())
    if (!p->go) say("animLag.go", "nothing to pose");
  if (const auto* p = o.get<touchThisLevel>()) {
    if (p->isThis && !p->go) say("touchThisLevel.go", "the right answer reveals nothing");
    if (!o.get<kf::Collider>()) say("touchThisLevel", "no collider to press");
  }
  // Both zone scripts share this test; an object carrying both gets one line, under levelShape.
  if (o.get<levelShape>() || o.get<level8stuff>()) {
    const kf::Collider* c = o.get<kf::Collider>();
    if (!c || !c->isTrigger)
      say(o.get<levelShape>() ? "levelShape" : "level8stuff",
          "the zone needs a trigger collider for the hero to enter");
  }
}

}  // namespace

void checkLevelScene(const std::string& file, int buildIndex, const kf::Scene& scene,
                     std::vector<std::string>& errors) {
  if (isLevelScene(buildIndex)) {
    bool found = false;
    // Name and component must sit on the same root object; a director further down the tree does
    // not count.
    for (const kf::Object* r : scene.roots)
      if (r->name == worldScr::kObject && r->get<worldScr>()) found = true;
    if (!found)
      errors.push_back(file + ": " + worldScr::kObject +
                       ": worldScr: a level scene needs a root object \"_Scriptor\" carrying "
                       "the level director (scene " +
                       std::to_string(buildIndex) + ", level " + std::to_string(buildIndex - 2) +
                       ")");
  }
  // Pressable sprites ask for one right answer among them.
  const kf::Object* firstPressable = nullptr;
  // The right answer is a matter for the whole scene, so it is counted here and not in checkProps.
  // Three sprites with no `isThis` give one line, which names the first of them and the count 3; a
  // scene with no such sprite is asked for nothing.
  int pressables = 0;
  bool anyRight = false;
  for (const auto& o : scene.owned)
    if (const auto* p = o->get<touchThisLevel>()) {
      if (!firstPressable) firstPressable = o.get();
      ++pressables;
      anyRight = anyRight || p->isThis;
    }
  if (firstPressable && !anyRight)
    errors.push_back(file + ": " + firstPressable->path() +
                     ": touchThisLevel.isThis: none of the " + std::to_string(pressables) +
                     " pressable sprites of the scene is the right answer");
  for (const auto& o : scene.owned) {
    checkProps(file, *o, errors);
    // Goes through the whole component list, so a second levelButton on one object is tested too.
    for (const auto& c : o->components()) {
      const auto* b = dynamic_cast<const levelButton*>(c.get());
      if (!b) continue;
      // With id 0 the caption decides: "7" passes, "10" is reported. Any other id is judged by
      // itself, and the caption is not read.
      if (b->id == 0) {
        const std::string text = caption(*o);
        if (!levelButton::startsSomething(levelButton::captionNumber(text)))
          errors.push_back(file + ": " + o->path() +
                           ": levelButton.id: 0 takes the level from the caption of the first "
                           "child, and \"" +
                           text + "\" is not a level from 1 to 9");
      } else if (!levelButton::startsSomething(b->id)) {
        // Negative ids end up here, as does 10, which lies between the last level and the bonus
        // world.
        errors.push_back(file + ": " + o->path() + ": levelButton.id: " + std::to_string(b->id) +
                         " is no level (1 to 9) nor the bonus world (11)");
      }
    }
  }
}
