// A platform file that includes the game.
#include <SDL.h>
#include "scenes/game.h"
