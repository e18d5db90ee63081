#include "daily/daily_climb.h"

#include "core/daily_date.h"
#include "gameplay/ball_bounce.h"
#include "gameplay/game_controller.h"
#include "core/settings_keys.h"

namespace game {

namespace daily {

int StoredBest(const engine::Settings& store, const std::string& date) {
  if (!store.HasKey(keys::DailyDate) || store.GetString(keys::DailyDate) != date) return 0;
  return store.GetInt(keys::DailyBest);
}

std::string ButtonText(const engine::Settings& store, const std::string& date) {
  const int best = StoredBest(store, date);
  return best > 0 ? "DAILY \u00b7 " + std::to_string(best) : "DAILY";
}

std::optional<std::string> Today(engine::Engine& e, const std::string& launchDate) {
  if (!launchDate.empty()) return ParseDate(launchDate);
  if (engine::Calendar* calendar = e.calendar()) return ParseDate(calendar->TodayUtc());
  return std::nullopt;
}

}  // namespace daily

void DailyClimb::onStart() {
  todaysBest_ = daily::StoredBest(engine().settings(), date);
  path_.date = date;
  loadGhost();
}

// A ghost file that is not the day's sound ghost is passed over with one line: the run plays.
void DailyClimb::loadGhost() {
  engine::DataFiles* files = engine().files();
  if (!files || todaysBest_ == 0) return;
  std::string error;
  const auto bytes = files->Read(daily::kGhostFile, daily::kMaxGhostBytes, error);
  std::string why = error;
  std::optional<daily::GhostPath> read;
  if (bytes) read = daily::DecodeGhost(*bytes, why);
  if (read && read->date != date) why = "it is the ghost of " + read->date + ", not of " + date;
  if (read && read->date == date) {
    ghost = std::move(read);
    return;
  }
  if (!why.empty()) engine().log().info(std::string("no ghost: ") + daily::kGhostFile + ": " + why);
}

void DailyClimb::onUpdate() {
  auto* run = GameController::_instance;
  if (!run || !run->player || finished_) return;
  auto* bounce = run->player->GetComponent<BallScriptTest>();
  if (!running_ && run->player->activeInHierarchy() && bounce && bounce->enabled()) running_ = true;
  if (!running_) return;
  if (!run->player->activeInHierarchy() || (run->gameOverScr && run->gameOverScr->activeInHierarchy())) {
    finish(run->currentScore);
    return;
  }
  runSeconds_ += engine().time().unscaledDeltaTime;
  sample(run->player->transform().position(), run->currentScore);
}

// One sample per 1/kGhostRate seconds of run time, the first at the start.
void DailyClimb::sample(engine::Vec3 ball, int score) {
  while (path_.samples.size() < daily::kMaxGhostSamples &&
         static_cast<double>(path_.samples.size()) <= runSeconds_ * daily::kGhostRate)
    path_.samples.push_back(daily::Quantise(ball, score));
}

void DailyClimb::finish(int score) {
  finished_ = true;
  running_ = false;
  if (score > todaysBest_) {
    engine::Settings& store = engine().settings();
    store.SetString(keys::DailyDate, date);
    store.SetInt(keys::DailyBest, score);
    todaysBest_ = score;
    path_.score = score;
    keepGhost();
  }
  if (todaysBestText) {
    todaysBestText->setText("TODAY'S BEST " + std::to_string(todaysBest_));
    todaysBestText->gameObject().SetActive(true);
  }
}

void DailyClimb::keepGhost() {
  engine::DataFiles* files = engine().files();
  if (!files) return;
  std::string error;
  if (!files->Write(daily::kGhostFile, daily::EncodeGhost(path_), error))
    engine().log().error("the day's ghost was not kept: " + error);
}

}  // namespace game
