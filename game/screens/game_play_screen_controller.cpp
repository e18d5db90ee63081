#include "screens/game_play_screen_controller.h"

#include "gameplay/run_state.h"

namespace game {

template <Mode M>
void GamePlayScreenControllerT<M>::onUpdate() {
  RunState* run = CurrentRun<M>;
  if (!run) return;
  if (scoreText) ShowNumber(*scoreText, run->currentScore, shownScore);
  if (gemsText) ShowNumber(*gemsText, run->numberOfGems, shownGems);
}

SKYSTEP_FOR_EACH_MODE(GamePlayScreenControllerT);

}  // namespace game
