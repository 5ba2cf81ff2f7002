// What the content check asks of level mode beyond the scene files' own errors: every level scene
// (build indices 3 to 11) holds the object "_Scriptor" with its director, which every level script
// looks up by that name; and every level-select button names a level (1 to 9) or the bonus world
// (11), itself or by a caption that is a plain number. The level props must have what they work
// with: a blinking object its object and a position for each showing (unless it stays put), a
// flower of the level an id from 1 to 3, a tile canvas its tile and no more tiles than one frame
// makes, a fading sprite its sprite and a rate above 0, a posed object its object, the right
// pressable sprite something to reveal (and a scene of pressable sprites one right one), and the
// zones a trigger for the hero to enter.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"

void checkLevelScene(const std::string& file, int buildIndex, const kf::Scene& scene,
                     std::vector<std::string>& errors);
