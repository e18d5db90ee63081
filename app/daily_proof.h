// The proof of the day's best: the launch is recorded in memory (the --record format) and,
// whenever a daily climb beats the day's best, what has been played so far, closed at that
// frame, is kept beside the store as the day's best recording. `skystep --replay FILE
// --headless` plays it to the same score and state hash on any machine.
#pragma once

#include "replay/run_recording.h"

#include <engine/engine.h>
#include <engine/recording.h>

#include <memory>
#include <string>

namespace app {

class DailyProof {
 public:
  // Past this much recording in memory the launch keeps no more proofs (an hour of play
  // takes a few MB).
  static constexpr std::size_t kMaxBytes = 32u << 20;

  // header: the launch as it starts; null when no memory could be had.
  static std::unique_ptr<DailyProof> Create(const engine::RecordingHeader& header, const engine::Settings& store);
  // After every frame.
  void Observe(engine::Engine& e);

 private:
  DailyProof(std::unique_ptr<game::replay::RunRecorder> recorder, engine::RecordingHeader header)
      : recorder_(std::move(recorder)), header_(std::move(header)) {}
  void keep(engine::Engine& e, const std::string& date);

  std::unique_ptr<game::replay::RunRecorder> recorder_;
  engine::RecordingHeader header_;
  std::string date_;
  int best_ = 0;
  bool full_ = false;
};

}  // namespace app
