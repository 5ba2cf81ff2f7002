/*
 * The address is chosen from MyConst::desktop at each call; a build without KF_GAME_PAGE stops at
 * the #error.
 */
#include "core/StoreLink.h"

#include "core/MyConst.h"
#include "engine/runtime/Engine.h"

#ifndef KF_GAME_PAGE
#error "KF_GAME_PAGE must be defined by the build (CMakeLists.txt)"
#endif

const char* gamePage() { return KF_GAME_PAGE; }

const char* rateAddress() { return MyConst::desktop ? gamePage() : kStoreListing; }

void openStoreListing() { kf::Engine::get().device.openUrl(rateAddress()); }
