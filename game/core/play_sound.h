// Every sound is asked for by name from the one sound manager made at launch; a scene
// loaded on its own (a test, a demo) may have none, and then nothing is heard. A pitch above
// 1 plays it higher (the coin chime climbs with the combo).
#pragma once

#include <string>

namespace game {

void PlaySound(const std::string& name, float pitch = 1.0f);

}  // namespace game
