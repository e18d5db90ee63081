#include "headless/headless_host.h"

#include <algorithm>

namespace platform::headless {

HeadlessHost::HeadlessHost(engine::Engine& engine, HostOptions options) : engine_(engine), options_(options) {
  input_.screenWidth = options_.screenWidth;
  input_.screenHeight = options_.screenHeight;
  engine_.SetDrawsFrames(false);  // nothing here draws: looks alone are not kept up
}

void HeadlessHost::Start(int sceneIndex) { engine_.Start(sceneIndex, options_.frameTime); }

void HeadlessHost::PointerDown(float x, float y) {
  input_.pointerHeld = true;
  input_.pointerPosition = {x, y};
}

void HeadlessHost::PointerMove(float x, float y) { input_.pointerPosition = {x, y}; }

void HeadlessHost::PointerUp() { input_.pointerHeld = false; }

void HeadlessHost::SetKey(engine::Key key, bool held) {
  const int k = static_cast<int>(key);
  input_.keysHeld[k] = held;
  tapped_[k] = false;  // an explicit state wins over a pending tap release
}

void HeadlessHost::TapKey(engine::Key key) {
  const int k = static_cast<int>(key);
  input_.keysHeld[k] = true;
  tapped_[k] = true;
}

void HeadlessHost::frame() {
  if (hook_) hook_(engine_, input_);
  engine_.Frame(options_.frameTime, input_);
  ++frames_;
  for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k)
    if (std::exchange(tapped_[k], false)) input_.keysHeld[k] = false;
}

void HeadlessHost::Step(int frames) {
  for (int i = 0; i < frames; ++i) frame();
}

bool HeadlessHost::RunUntil(const std::function<bool()>& pred, int maxFrames) {
  if (pred()) return true;
  for (int i = 0; i < maxFrames; ++i) {
    frame();
    if (pred()) return true;
  }
  return false;
}

std::string HeadlessHost::NotClickable(const std::string& path) {
  const engine::GameObject* obj = engine_.FindByPath(path);
  if (!obj || !obj->activeInHierarchy()) return "is missing or inactive";
  // Only what lies on a canvas has a screen rectangle; anything else would press at the
  // canvas origin, a corner of the screen.
  if (!engine_.ui().CanvasOf(*obj)) return "is not a UI element (no canvas above it)";
  return {};
}

std::optional<engine::Vec2> HeadlessHost::ScreenCentre(const std::string& path) {
  if (!NotClickable(path).empty()) return std::nullopt;
  engine::GameObject* obj = engine_.FindByPath(path);
  // Lay out for this screen first: an element created since the last frame has no
  // rectangle yet. The frame lays out again anyway, so this changes nothing it sees.
  engine_.ui().Layout(input_.screenWidth, input_.screenHeight);
  const engine::Vec4 r = engine_.ui().ScreenRect(*obj);
  return engine::Vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
}

bool HeadlessHost::Click(const std::string& path) {
  if (!Press(path)) return false;
  Release();
  return true;
}

bool HeadlessHost::Press(const std::string& path) {
  const auto centre = ScreenCentre(path);
  if (!centre) return false;
  PointerDown(centre->x, centre->y);
  frame();
  return true;
}

void HeadlessHost::Release() {
  PointerUp();
  frame();
}

void HeadlessHost::Drag(engine::Vec2 from, engine::Vec2 to, int frames) {
  PointerDown(from.x, from.y);
  frame();
  const int n = std::max(frames, 0);
  for (int i = 1; i <= n; ++i) {
    const engine::Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(n));
    PointerMove(p.x, p.y);
    frame();
  }
  PointerMove(to.x, to.y);
  Release();
}

}  // namespace platform::headless
