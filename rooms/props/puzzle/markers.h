// Marks that scenes put on objects and that do nothing themselves: chekerScr on a checking spot,
// tilingPlatform on a platform whose picture repeats along its length.
#pragma once

#include "engine/core/Object.h"

class chekerScr : public kf::Behaviour {};

class tilingPlatform : public kf::Behaviour {};
