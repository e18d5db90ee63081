// A stair's pickups look alive: its coins spin about the vertical like real coins, and its
// diamonds glint now and then. Only the drawn shapes turn and brighten: colliders, positions
// and the coins' colours stay as the rules set them.
#pragma once

#include <engine/engine.h>
#include <engine/render.h>

#include <vector>

namespace game {

struct StairShineDefinition {
  float coinTurnsPerSecond = 0.6f;  // scaled time
  float glintEverySeconds = 1.8f;
  float glintSeconds = 0.25f;       // a flash towards white and back
  float glintStrength = 0.7f;
};

class StairShine : public engine::Component {
 public:
  StairShine() : Component(DrawOnly{}) {}
  StairShineDefinition def;
  std::vector<engine::MeshRenderer*> coins;     // each coin disc faces the camera along -z
  std::vector<engine::MeshRenderer*> diamonds;
  const char* typeName() const override { return "StairShine"; }

 protected:
  void onUpdate() override;
};

}  // namespace game
