#include "demos/testjump.h"

#include <engine/require.h>

namespace game {

void testjump::onStart() { rb = engine::Require<engine::Rigidbody2D>(&gameObject(), "testjump pushes its 2D body"); }

// The press is read as "down since the previous physics step", not "down this frame": at
// 60 frames a second some frames run no step and would lose the press, and a slow frame
// runs several steps that would all repeat it. This way exactly one step sees each press.
void testjump::onFixedStep() {
  if (rb && engine().input().KeyDownForStep(engine::Key::Space)) rb->setVelocity(kJumpVelocity);
}

}  // namespace game
