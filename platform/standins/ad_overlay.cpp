#include "standins/ad_overlay.h"

#include "engine/reference_screen.h"

namespace platform::standins {

void AdAutoClose::onUpdate() {
  if (close_ && due_()) std::exchange(close_, nullptr)();
}

engine::GameObject& BuildAdOverlay(engine::Engine& engine, std::function<void()> onClose) {
  using namespace engine;
  GameObject& root = engine.CreateObject("AdOverlay");
  root.AddComponent<Canvas>().sortOrder = kAdOverlaySortOrder;
  engine.DontDestroyOnLoad(root);

  GameObject& panel = engine.CreateObject("Panel", &root);
  panel.AddComponent<RectTransform>(Vec2(kReferenceScreenWidth, kReferenceScreenHeight), Vec2(0.5f), /*stretch=*/true);
  panel.AddComponent<Image>(Color32{16, 18, 28, 240});  // a raycast target: blocks the game

  GameObject& title = engine.CreateObject("Title", &panel);
  title.AddComponent<RectTransform>(Vec2(960, 200));
  title.transform().setLocalPosition(Vec3(0, 120, 0));  // canvas pixels above the centre
  title.AddComponent<Label>("Advertisement", 96.0f);

  GameObject& close = engine.CreateObject("AdClose", &panel);
  close.AddComponent<RectTransform>(Vec2(160, 160), Vec2(1, 1));
  close.transform().setLocalPosition(Vec3(-120, -160, 0));  // in from the top right corner
  close.AddComponent<Image>(Color32{70, 74, 90, 255}).cornerRadius = 80.0f;
  close.AddComponent<Button>().AddListener(std::move(onClose));

  // The mark fills the button's rectangle, so it is laid out and drawn over the grey disc.
  GameObject& cross = engine.CreateObject("Label", &close);
  cross.AddComponent<RectTransform>(Vec2(160, 160));
  cross.AddComponent<Label>("\u00D7", 120.0f);
  return root;
}

}  // namespace platform::standins
