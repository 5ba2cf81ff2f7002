/*
 * Registers both marks without fields, as they hold no data.
 */
#include "rooms/props/puzzle/markers.h"

KF_REGISTER(chekerScr) {}
KF_REGISTER(tilingPlatform) {}
