/*
 * Registers isTouch with its one field; the hooks are inline.
 */
#include "rooms/props/puzzle/isTouch.h"

KF_REGISTER(isTouch) { c.field("tch", &isTouch::tch); }
