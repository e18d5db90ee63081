// The mixer, which needs nothing of ours, including the engine.
#include "audio/mixer.h"
#include "engine/audio.h"
