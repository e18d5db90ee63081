#include "challenge/winner_screen.h"

#include "core/scene_index.h"

namespace game {

void WinnerScreen::onCreate() { _instance = this; }

void WinnerScreen::onDestroy() {
  // A newer banner may have registered itself already, and its pointer must survive.
  if (_instance == this) _instance = nullptr;
}

void WinnerScreen::WinnerShow(std::optional<std::string> txt) {
  if (winnerText) {
    if (txt) winnerText->setText(std::move(*txt));
    engine().tweens().ScaleTo(winnerText->gameObject(), 1.0f, kPopSeconds);
  }
  StartRoutine(LevelScreenLoad());
}

engine::Routine WinnerScreen::LevelScreenLoad() {
  co_await engine::WaitSeconds(kReturnSeconds);
  engine().LoadScene(scenes::kLevelMenuScene);
}

}  // namespace game
