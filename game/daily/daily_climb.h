// The daily climb: an endless run on the day's track. This component, on the run
// controller's object of a daily run, keeps the day's best under "DailyDate" and
// "DailyBest", samples the ball's path for the ghost while the run is in play, and when the
// run ends above the day's best stores the new best and its ghost beside the store. It adds
// no object and touches no rule: the run is the endless mode's.
#pragma once

#include "daily/ghost_path.h"

#include <engine/engine.h>

#include <optional>
#include <string>

namespace game {

namespace daily {
inline constexpr const char* kGhostFile = "daily-ghost.bin";
inline constexpr const char* kRecordingFile = "daily-best.rec";

// The day's best stored for `date`: 0 when the stored best belongs to another day.
int StoredBest(const engine::Settings& store, const std::string& date);
// "DAILY", or "DAILY · N" once there is a best for `date`.
std::string ButtonText(const engine::Settings& store, const std::string& date);
// The day a daily run started now plays: the launch's day when it has one, else the
// platform's clock;
// empty when there is neither.
std::optional<std::string> Today(engine::Engine& e, const std::string& launchDate);
}  // namespace daily

class DailyClimb : public engine::Component {
 public:
  // The day chosen by the DAILY button for the next main scene; taken by that scene.
  static inline std::optional<std::string> pressedDate;

  std::string date;                           // YYYY-MM-DD: fixed from the run's start to its end
  engine::Label* todaysBestText = nullptr;     // on the game-over card
  std::optional<daily::GhostPath> ghost;       // the day's best run so far, when its file was sound

  // Seconds of real run time since the ball started bouncing (what the ghost is matched by).
  double runSeconds() const { return runSeconds_; }
  bool running() const { return running_; }
  int todaysBest() const { return todaysBest_; }
  const daily::GhostPath& path() const { return path_; }

  const char* typeName() const override { return "DailyClimb"; }
  void onStart() override;
  void onUpdate() override;

 private:
  void loadGhost();
  void sample(engine::Vec3 ball, int score);
  void finish(int score);
  void keepGhost();

  daily::GhostPath path_;
  double runSeconds_ = 0.0;
  bool running_ = false, finished_ = false;
  int todaysBest_ = 0;
};

}  // namespace game
