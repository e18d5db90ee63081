// Allowed: the game includes the engine and its own folders.
#include "engine/engine.h"
#include "gameplay/ball.h"
