// The click of the level interface. The level UI and its pause panel also serve the bonus world
// (scene 13), whose director on "_Scriptor" is not a worldScr.
//   uiClick: the bonus world's click there, the level director's click anywhere else;
//   levelClick: the level director's click, and nothing where there is no level director.
#pragma once

void uiClick();
void levelClick();
