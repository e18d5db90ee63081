// Every sound is asked for by name from the one sound manager made at launch; a scene
// loaded on its own (a test, a demo) may have none, and then nothing is heard.
#pragma once

#include <string>

namespace game {

void PlaySound(const std::string& name);

}  // namespace game
