#include "autoplay/run_stats.h"

#include "challenge/level_selection.h"
#include "gameplay/game_controller.h"
#include "gameplay/run_setup.h"
#include "core/settings_keys.h"

#include <algorithm>
#include <numeric>

namespace game::autoplay {

void RunStats::observeLevels() {
  const std::optional<LevelOutcome> end = ends_.Next();
  // A challenge scene entered without the level menu has no key to count under.
  if (!end || !LevelSelection::gameTypeName) return;
  ++(*end == LevelOutcome::Won ? won_ : failed_)[*LevelSelection::gameTypeName];
}

void RunStats::Observe(engine::Engine& e) {
  observeLevels();
  store_ = &e.settings();
  auto* run = GameController::_instance;
  if (!run || run->stairContainer.empty()) {
    run_ = nullptr;
    inProgress_.reset();
    return;
  }
  // A landing recycles a stair (switched off, moved up, switched on) and the game-over screen
  // is switched on: between two moves of the activity stamp the ring and the screen stand
  // as they stood.
  if (run != run_ || observedAt_ != e.activityStamp()) observeRing(e, *run);
  gems_ = run->numberOfGems;
  inProgress_ = !run->IsGameRunning && !overShown_ ? std::optional<int>(run->currentScore) : std::nullopt;
}

void RunStats::observeRing(const engine::Engine& e, const GameController& run) {
  observedAt_ = e.activityStamp();
  const std::vector<engine::GameObject*>& ring = run.stairContainer;
  stairZ_.Refresh(e, ring);
  float top = 0.0f;
  for (std::size_t i = 0; i < ring.size(); ++i) top = std::max(top, stairZ_.Z(i));
  if (&run != run_ || top + 0.5f < topStairZ_) {  // a new scene load: a new ring
    run_ = &run;
    topStairZ_ = top;
    overShown_ = false;
  }
  if (top > topStairZ_ + 0.5f) landings_ += static_cast<long>((top - topStairZ_ + 0.5f) / run_setup::kStairRun);
  topStairZ_ = top;
  const bool over = run.gameOverScr && run.gameOverScr->activeInHierarchy();
  if (over && !overShown_) scores_.push_back(run.currentScore);
  overShown_ = over;
}

int RunStats::bestScore() const { return store_ ? store_->GetInt(keys::HighScore) : 0; }

double RunStats::meanScore() const {
  if (scores_.empty()) return 0.0;
  // Starting from 0.0 sums in double, not int.
  return std::accumulate(scores_.begin(), scores_.end(), 0.0) / static_cast<double>(scores_.size());
}

}  // namespace game::autoplay
