#include "autoplay/level_outcome.h"

#include "challenge/challenge_ball_controller.h"
#include "challenge/winner_screen.h"

namespace game::autoplay {

namespace {
const engine::Label* shownText() {
  const WinnerScreen* banner = WinnerScreen::_instance;
  if (!banner || !banner->winnerText || !banner->winnerText->gameObject().activeInHierarchy()) return nullptr;
  return banner->winnerText;
}
}  // namespace

std::optional<LevelOutcome> ShownOutcome() {
  const engine::Label* text = shownText();
  if (!text) return std::nullopt;
  // Every mode's banner texts are the same; the reference mode's name them.
  if (text->text() == CommonBallController::kWon) return LevelOutcome::Won;
  if (text->text() == CommonBallController::kFailed) return LevelOutcome::Failed;
  return std::nullopt;
}

}  // namespace game::autoplay
