#include "screens/game_play_screen_controller.h"

#include "gameplay/run_state.h"

namespace game {

template <Mode M>
void GamePlayScreenControllerT<M>::onUpdate() {
  RunState* run = CurrentRun<M>;
  if (!run) return;
  if (scoreText) scoreText->setText(std::to_string(run->currentScore));
  if (gemsText) gemsText->setText(std::to_string(run->numberOfGems));
}

SKYSTEP_FOR_EACH_MODE(GamePlayScreenControllerT);

}  // namespace game
