#include "daily_proof.h"

#include "daily/daily_climb.h"
#include "core/settings_keys.h"

namespace app {
namespace {

// The day's best as stored now: its date and score.
std::pair<std::string, int> StoredBest(const engine::Settings& store) {
  if (!store.HasKey(game::keys::DailyDate)) return {"", 0};
  return {store.GetString(game::keys::DailyDate), store.GetInt(game::keys::DailyBest)};
}

}  // namespace

std::unique_ptr<DailyProof> DailyProof::Create(const engine::RecordingHeader& header, const engine::Settings& store) {
  auto recorder = game::replay::RunRecorder::CreateInMemory(header);
  if (!recorder) return nullptr;
  std::unique_ptr<DailyProof> proof(new DailyProof(std::move(recorder), header));
  std::tie(proof->date_, proof->best_) = StoredBest(store);
  return proof;
}

void DailyProof::Observe(engine::Engine& e) {
  if (full_) return;
  recorder_->Observe(e);
  const auto [date, best] = StoredBest(e.settings());
  if (date == date_ && best == best_) return;
  date_ = date;
  best_ = best;
  if (best > 0) keep(e, date);
}

// The recording's header names the day, so that its playback's DAILY meets the same track.
void DailyProof::keep(engine::Engine& e, const std::string& date) {
  if (recorder_->memoryBytes() > kMaxBytes) {
    full_ = true;
    e.log().error("the day's best recording is not kept: this launch has played too long to hold it");
    return;
  }
  engine::DataFiles* files = e.files();
  if (!files) return;
  engine::RecordingHeader h = header_;
  h.options["date"] = date;
  std::string error;
  if (!files->Write(game::daily::kRecordingFile, recorder_->SoFar(e, h), error))
    e.log().error("the day's best recording was not kept: " + error);
}

}  // namespace app
