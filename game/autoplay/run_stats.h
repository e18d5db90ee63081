// Counts what happened over a session of runs, for the headless summary line: runs and
// their scores, the best score and diamond balance, landings (stair recyclings), and the
// challenge levels won and failed.
#pragma once

#include "autoplay/kept_stair_z.h"
#include "autoplay/level_outcome.h"

#include <engine/engine.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {
class GameController;
}

namespace game::autoplay {

class RunStats {
 public:
  // Call after every frame. The ring and the game-over screen are looked at only after
  // frames in which something was switched on or off.
  void Observe(engine::Engine& e);

  // Runs that reached the game-over screen, and their scores.
  int runs() const { return static_cast<int>(scores_.size()); }
  const std::vector<int>& scores() const { return scores_; }
  // The score of the run in play at the last frame, if one was.
  std::optional<int> inProgressScore() const { return inProgress_; }
  // The best score in the stored settings (it may come from an earlier session), read when
  // asked rather than every frame.
  int bestScore() const;
  // The diamond balance the last run controller showed.
  int gems() const { return gems_; }
  long landings() const { return landings_; }
  double meanScore() const;
  // Challenge runs by level key: how many were won, how many failed.
  const std::map<std::string, int>& levelsWon() const { return won_; }
  const std::map<std::string, int>& levelsFailed() const { return failed_; }

 private:
  void observeLevels();
  void observeRing(const engine::Engine& e, const GameController& run);

  OutcomeEdge ends_;
  std::map<std::string, int> won_, failed_;
  bool overShown_ = false;
  float topStairZ_ = 0.0f;
  const GameController* run_ = nullptr;  // the run controller being watched
  std::uint64_t observedAt_ = 0;          // the activity stamp the ring was looked at
  std::vector<int> scores_;
  std::optional<int> inProgress_;
  const engine::Settings* store_ = nullptr;  // the engine's, as of the last frame observed
  KeptStairZ stairZ_;
  int gems_ = 0;
  long landings_ = 0;
};

}  // namespace game::autoplay
