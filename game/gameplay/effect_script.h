// A one-shot push: on its object's first frame, throws every rigid body near it outward.
#pragma once

#include "gameplay/mode_types.h"

#include <engine/engine.h>

namespace game {

template <Mode M>
class EffectScriptT : public engine::Component {
 public:
  float radius = 5.0f;  // world units around the object
  float power = 10.0f;  // strength of the push

  const char* typeName() const override { return ModeClassName<M, EffectScriptT>("EffectScript"); }
  void onStart() override;
};

using EffectScript = EffectScriptT<Mode::Endless>;

}  // namespace game
