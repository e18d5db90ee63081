// What the browser page needs to know of the game each frame, read as a player sees it: is a
// run in play (the page keeps the screen awake), is the main menu up (the only place the
// install button may show).
#pragma once

#include <engine/engine.h>

namespace app {

// An endless run from PLAY to its game-over screen; a challenge run while its ball is in
// the scene and no end-of-run banner is up.
bool RunInPlay(engine::Engine& e);
// The main scene's start screen, with no run in play.
bool MenuShown(engine::Engine& e);

}  // namespace app
