/*
 * Polls the run controller, so a run needs no reference to its HUD; while there is no controller,
 * the labels keep their last text.
 */
#include "screens/game_play_screen_controller.h"

#include "challenge/challenge_game_controller.h"
#include "gameplay/game_controller.h"

namespace game {

template <Mode M>
void GamePlayScreenControllerT<M>::onUpdate() {
  auto* run = ModeTypes<M>::Controller::_instance;
  if (!run) return;
  if (scoreText) scoreText->setText(std::to_string(run->currentScore));
  if (gemsText) gemsText->setText(std::to_string(run->numberOfGems));
}

SKYSTEP_FOR_EACH_MODE(GamePlayScreenControllerT);

}  // namespace game
