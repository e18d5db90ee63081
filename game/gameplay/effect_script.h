// A one-shot push: on its object's first frame, throws every rigid body near it outward.
#pragma once

#include <engine/engine.h>

namespace game {

class EffectScript : public engine::Component {
 public:
  float radius = 5.0f;  // world units around the object
  float power = 10.0f;  // strength of the push

  void onStart() override;
};

}  // namespace game
