// The stand-in ad's screen: a full-screen panel drawn over the game on a canvas of its own,
// surviving scene loads, that takes every press until its close button is clicked.
//   AdOverlay            Canvas (sort order 1000), kept across scene loads
//     Panel              full-screen blocking Image
//       Title            Label "Advertisement"
//       AdClose          RectTransform + Image + Button (top right)
//         Label          "X"
#pragma once

#include "engine/engine.h"

#include <functional>

namespace platform::standins {

inline constexpr int kAdOverlaySortOrder = 1000;
inline constexpr const char* kAdClosePath = "AdOverlay/Panel/AdClose";

// Closes the ad once its time has come (on the SDK's clock), checked once a frame.
class AdAutoClose : public engine::Component {
 public:
  AdAutoClose(std::function<bool()> due, std::function<void()> close) : due_(std::move(due)), close_(std::move(close)) {}
  const char* typeName() const override { return "AdAutoClose"; }
  void onUpdate() override;

 private:
  std::function<bool()> due_;
  std::function<void()> close_;
};

// Builds the overlay (main thread). onClose runs on the main thread when the close button
// is clicked; the caller removes the overlay (engine.Destroy on the returned root).
engine::GameObject& BuildAdOverlay(engine::Engine& engine, std::function<void()> onClose);

}  // namespace platform::standins
