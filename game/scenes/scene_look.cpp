#include "scenes/scene_look.h"

namespace game::scenes {

void ShowSky(engine::Camera& camera, const SceneLook& look) {
  camera.clearFlags = look.clear;
  camera.backgroundColor = look.sky;
}

}  // namespace game::scenes
