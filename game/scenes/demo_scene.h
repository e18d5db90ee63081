// The demo scene (build index 8): the two stand-alone movers on show. A cube driven by the
// keyboard mover on a ground plane, a 2D box that jumps on Space above a pedestal floor,
// and a one-line hint. Nothing in the game's flow opens it; `skystep --scene 8` does.
#pragma once

#include "core/scene_index.h"

#include <engine/engine.h>

namespace game::scenes {

// Object paths the tests and automation address.
namespace demo_paths {
inline constexpr const char* Camera = "Demo Camera";
inline constexpr const char* Ground = "Ground";
inline constexpr const char* Cube = "Cube";    // carries the JumpDemoo
inline constexpr const char* Floor = "Floor";  // the 2D box's static floor
inline constexpr const char* Box = "Box";      // carries the Rigidbody2D and the testjump
inline constexpr const char* Hint = "Canvas/HintBar/Hint";
}  // namespace demo_paths

inline constexpr const char* kDemoHint = "Arrows/WASD move, Space jumps";

void BuildDemoScene(engine::Engine& e);

}  // namespace game::scenes
