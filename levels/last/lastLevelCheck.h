// What the content check asks of the last level's props, wherever they stand: the darkness needs
// three glitch entries (onBlack.lags), and the pause-like sprite can only meet "iresume" through a
// dynamic body on one side.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"

void checkLastLevelScene(const std::string& file, int buildIndex, const kf::Scene& scene,
                         std::vector<std::string>& errors);
