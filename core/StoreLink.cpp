/*
 * Hands the fixed store address to the engine's device service.
 */
#include "core/StoreLink.h"

#include "engine/runtime/Engine.h"

void openStoreListing() { kf::Engine::get().device.openUrl(kStoreListing); }
