// The one end-of-run banner of every challenge mode: pops up with "YOU ARE WINNER !!" or
// "CHALLENGE FAILED !!" and returns to the level menu three seconds later.
#pragma once

#include <engine/engine.h>

#include <optional>
#include <string>

namespace game {

class WinnerScreen : public engine::Component {
 public:
  static inline WinnerScreen* _instance = nullptr;  // the banner of the loaded challenge scene

  engine::Label* winnerText = nullptr;

  static constexpr const char* kWonText = "YOU ARE WINNER !!";
  static constexpr const char* kFailedText = "CHALLENGE FAILED !!";

  static constexpr float kPopSeconds = 0.3f;
  static constexpr float kReturnSeconds = 3.0f;  // scaled seconds; every run's end sets the scale to 1

  // Shows txt (no text keeps the label's text), pops the label to full size and schedules
  // the return. A second call restarts the pop; the first scheduled return still wins.
  void WinnerShow(std::optional<std::string> txt);
  engine::Routine LevelScreenLoad();

  const char* typeName() const override { return "WinnerScreen"; }
  void onCreate() override;
  void onDestroy() override;
};

}  // namespace game
