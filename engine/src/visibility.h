// The visibility pass: after each frame's updates, tests the renderers of objects that
// listen for it against every camera and raises "became invisible" when one stops being
// seen by all of them.
#pragma once

namespace engine {

class Engine;

class Visibility {
 public:
  static void Run(Engine& engine);

 private:
  // Rebuilds the engine's list of watched renderers when renderers or listeners changed.
  static void Refresh(Engine& engine);
};

}  // namespace engine
