// Player input as the platform pushes it in at the start of each frame.
#pragma once

#include "engine/math.h"
#include "engine/reference_screen.h"

#include <string_view>

namespace engine {

enum class Key { Escape, Space, Left, Right, Up, Down, A, D, W, S, Count };

// "Escape", "Space", "Left", ... "S": the names automation and recordings use.
std::string_view KeyName(Key key);
// The key of a name; Key::Count when none has it.
Key KeyFromName(std::string_view name);

// One frame of input, filled by the platform (window or headless host).
struct InputFrame {
  bool pointerHeld = false;   // the primary pointer (mouse or first finger) is down
  Vec2 pointerPosition{0, 0}; // pixels, origin at the top left
  bool keysHeld[static_cast<int>(Key::Count)]{};
  int screenWidth = kReferenceScreenWidth;  // pixels
  int screenHeight = kReferenceScreenHeight;
};

class Input {
 public:
  // Called by the frame loop with this frame's platform state.
  void BeginFrame(const InputFrame& frame);

  bool PointerDown() const { return cur_.pointerHeld && !prev_.pointerHeld; }  // went down this frame
  bool PointerHeld() const { return cur_.pointerHeld; }
  bool PointerUp() const { return !cur_.pointerHeld && prev_.pointerHeld; }
  Vec2 PointerPosition() const { return cur_.pointerPosition; }
  int ScreenWidth() const { return cur_.screenWidth; }
  int ScreenHeight() const { return cur_.screenHeight; }

  bool KeyDown(Key k) const { return held(cur_, k) && !held(prev_, k); }  // went down this frame
  bool KeyHeld(Key k) const { return held(cur_, k); }
  // For physics-step handlers: the key went down since the previous physics step. Each press
  // is seen by exactly one step: a frame that runs several steps shows it to the first only,
  // and a press in a frame that runs none waits for the next step.
  // Presses between two steps count as one.
  bool KeyDownForStep(Key k) const { return downForStep_[static_cast<int>(k)]; }
  // Called by the frame loop after each physics step.
  void EndFixedStep();

  // Virtual button "Jump" (Space: went down this frame) and axes "Horizontal" (Left/A -1,
  // Right/D +1) and "Vertical" (Down/S -1, Up/W +1): -1, 0 or 1 from the keys, 0 when both
  // directions are held, and 0 (or false) for a name that is none of these.
  bool ButtonDown(std::string_view name) const;
  float Axis(std::string_view name) const;

  const InputFrame& frame() const { return cur_; }

 private:
  static bool held(const InputFrame& f, Key k) { return f.keysHeld[static_cast<int>(k)]; }
  InputFrame cur_, prev_;
  bool downForStep_[static_cast<int>(Key::Count)]{};  // went down, no physics step since
};

}  // namespace engine
