#include "scenes/scene_look.h"

#include "core/day_night.h"

namespace game::scenes {

SceneLook StoredLook(engine::Engine& e, const SceneLooks& looks) {
  return day_night::NightStored(e.settings()) ? looks.night : looks.day;
}

void ShowSky(engine::Camera& camera, const SceneLook& look) {
  camera.clearFlags = look.clear;
  camera.backgroundColor = look.sky;
}

}  // namespace game::scenes
