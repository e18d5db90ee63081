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
  float top = 0.0f;
  const std::vector<engine::GameObject*>& ring = run->stairContainer;
  stairZ_.Fit(ring.size());
  for (std::size_t i = 0; i < ring.size(); ++i) top = std::max(top, stairZ_.Z(i, *ring[i]));
  if (run != run_ || top + 0.5f < topStairZ_) {  // a new scene load: a new ring
    run_ = run;
    topStairZ_ = top;
    overShown_ = false;
  }
  if (top > topStairZ_ + 0.5f) landings_ += static_cast<long>((top - topStairZ_ + 0.5f) / run_setup::kStairRun);
  topStairZ_ = top;
  gems_ = run->numberOfGems;
  const bool over = run->gameOverScr && run->gameOverScr->activeInHierarchy();
  if (over && !overShown_) scores_.push_back(run->currentScore);
  overShown_ = over;
  inProgress_ = !run->IsGameRunning && !over ? std::optional<int>(run->currentScore) : std::nullopt;
}

int RunStats::bestScore() const { return store_ ? store_->GetInt(keys::HighScore) : 0; }

double RunStats::meanScore() const {
  if (scores_.empty()) return 0.0;
  return std::accumulate(scores_.begin(), scores_.end(), 0.0) / static_cast<double>(scores_.size());
}

}  // namespace game::autoplay
