// How a challenge run ended, read off the screen as a player reads it: the end-of-run
// banner is up and says "YOU ARE WINNER !!" or "CHALLENGE FAILED !!".
#pragma once

#include <engine/engine.h>

#include <optional>

namespace game::autoplay {

enum class LevelOutcome { Won, Failed };

// The outcome the banner shows, or none while no banner is up. The banner stays up until
// the level menu replaces the run's scene, so a run's end is the frame this turns from
// none to an outcome (an obstacle hit shows the banner a second time, still up).
std::optional<LevelOutcome> ShownOutcome();

// Sees each run's end once: feed it every frame.
class OutcomeEdge {
 public:
  // The outcome of a run that ended since the previous call, if one did.
  std::optional<LevelOutcome> Next() {
    const std::optional<LevelOutcome> now = ShownOutcome();
    const bool ended = now && !shown_;
    shown_ = now.has_value();
    return ended ? now : std::nullopt;
  }

 private:
  bool shown_ = false;
};

}  // namespace game::autoplay
