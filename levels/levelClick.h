// The click of the level interface. The level UI and its pause panel also serve scenes whose
// director is not a worldScr (the bonus world, scene 13): such a scene's floor registers its own
// click here, by build index, from a static initialiser, so the level mode never names it.
//   uiClick: the registered click of the live scene, the level director's click anywhere else;
//   levelClick: the level director's click, and nothing where there is no level director;
//   registerSceneClick: `click` is the interface's click in scene `buildIndex`.
#pragma once

void uiClick();
void levelClick();
void registerSceneClick(int buildIndex, void (*click)());
