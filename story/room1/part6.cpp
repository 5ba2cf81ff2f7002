/*
 * Raises the music to 0.5 without calling Inst, so partCore's instance stays as it was.
 */
#include "story/room1/part6.h"

void part6::onEnable() { room1::music(0.5f); }

KF_REGISTER(part6) { c.base<partCore>(); }
