// The headless host: drives an engine with a fixed frame time on a virtual portrait screen
// and scripted input. UI is operated by object path through the same pointer input a
// finger would give, so a panel in front of a button blocks the click as it would on a
// phone; no button handler is ever called directly.
#pragma once

#include "engine/engine.h"
#include "engine/reference_screen.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform::headless {

struct HostOptions {
  float frameTime = 1.0f / 60.0f;  // real seconds per frame
  int screenWidth = engine::kReferenceScreenWidth;  // pixels
  int screenHeight = engine::kReferenceScreenHeight;
};

class HeadlessHost {
 public:
  // Runs before each frame; may rewrite the frame's input (the autoplay bot steers with
  // the pointer fields).
  using FrameHook = std::function<void(engine::Engine&, engine::InputFrame&)>;

  // Tells the engine that no frames are drawn (Engine::drawsFrames).
  explicit HeadlessHost(engine::Engine& engine, HostOptions options = {});

  engine::Engine& engine() { return engine_; }
  const HostOptions& options() const { return options_; }
  // The input the next frame receives; persists from frame to frame.
  engine::InputFrame& input() { return input_; }
  void setFrameHook(FrameHook hook) { hook_ = std::move(hook); }
  // Frames this host has run.
  std::uint64_t framesRun() const { return frames_; }

  // Builds the first scene with this host's frame time as the nominal one.
  void Start(int sceneIndex);

  // ---- scripted input (takes effect on the next frame) ----
  void PointerDown(float x, float y);  // screen pixels, origin top left
  void PointerMove(float x, float y);
  void PointerUp();
  void SetKey(engine::Key key, bool held);
  void TapKey(engine::Key key);  // held for the next frame only

  // ---- running ----
  void Step(int frames = 1);
  // Steps until pred holds (checked before the first frame and after each one), at most
  // maxFrames frames. True when pred held.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames);

  // ---- UI by object path ----
  // Why the object at path cannot be clicked ("is missing or inactive", "is not a UI
  // element ..."), or empty when it can.
  std::string NotClickable(const std::string& path);
  // Screen centre (pixels, top-left origin) of a UI object's rectangle; empty when the
  // object cannot be clicked (NotClickable says why).
  std::optional<engine::Vec2> ScreenCentre(const std::string& path);
  // Pointer down on the object's centre for one frame, up the next (two frames). False,
  // with no frame run, when the object cannot be clicked. Whether the button fires is
  // up to the UI: something drawn over it takes the press instead.
  bool Click(const std::string& path);
  // Pointer down on the object's centre and one frame run; the pointer stays down.
  bool Press(const std::string& path);
  // Pointer up where it is and one frame run.
  void Release();
  // Pointer down at from (one frame), moved in a straight line to reach to after
  // `frames` frames, then up (one frame): frames + 2 frames in all.
  void Drag(engine::Vec2 from, engine::Vec2 to, int frames);

 private:
  void frame();

  engine::Engine& engine_;
  HostOptions options_;
  engine::InputFrame input_;
  bool tapped_[static_cast<int>(engine::Key::Count)]{};
  FrameHook hook_;
  std::uint64_t frames_ = 0;
};

}  // namespace platform::headless
