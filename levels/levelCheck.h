// What the content check asks of level mode beyond the scene files' own errors: every level scene
// (build indices 3 to 11) holds the object "_Scriptor" with its director, which every level script
// looks up by that name; and every level-select button names a level (1 to 9) or the bonus world
// (11), itself or by a caption that is a plain number.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"

void checkLevelScene(const std::string& file, int buildIndex, const kf::Scene& scene,
                     std::vector<std::string>& errors);
