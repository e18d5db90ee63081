// The visibility pass: after each frame's updates, tests every renderer against every
// camera and raises "became invisible" when one stops being seen by all of them.
#pragma once

namespace engine {

class Engine;

class Visibility {
 public:
  static void Run(Engine& engine);
};

}  // namespace engine
