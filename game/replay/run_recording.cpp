#include "replay/run_recording.h"

#include "replay/state_hash.h"

namespace game::replay {

std::unique_ptr<RunRecorder> RunRecorder::Create(const std::string& path, const engine::RecordingHeader& header,
                                                 std::string& error) {
  auto writer = engine::RecordingWriter::Create(path, header, error);
  if (!writer) return nullptr;
  return std::unique_ptr<RunRecorder>(new RunRecorder(std::move(writer)));
}

std::unique_ptr<RunRecorder> RunRecorder::CreateInMemory(const engine::RecordingHeader& header) {
  auto writer = engine::RecordingWriter::CreateInMemory(header);
  if (!writer) return nullptr;
  return std::unique_ptr<RunRecorder>(new RunRecorder(std::move(writer)));
}

std::string RunRecorder::SoFar(const engine::Engine& e, const engine::RecordingHeader& header) const {
  std::string text = writer_->text();
  const std::string frames = "\nframes\n";
  const auto at = text.find(frames);
  if (at == std::string::npos) return {};
  return engine::RecordingHeaderText(header) + text.substr(at + frames.size()) + "end " +
         std::to_string(writer_->frames()) + ' ' + engine::HashText(StateHash(e)) + '\n';
}

void RunRecorder::Observe(const engine::Engine& e) {
  // The frame time the engine used (clamped as the engine clamps it): played back, it gives
  // the same step.
  writer_->Frame(e.input().frame(), e.time().unscaledDeltaTime);
  // Taken after the frame is written, whenever the count is a multiple of 600.
  if (writer_->frames() % kHashEvery == 0) writer_->Hash(StateHash(e));
}

void RunRecorder::Finish(const engine::Engine& e) { writer_->End(StateHash(e)); }

bool Playback::Next(engine::Engine& e, engine::InputFrame& input, float& frameTime) {
  engine::RecordedFrame f;
  if (divergence_ || !reader_->Next(f)) return false;
  ++next_;
  if (f.seedBefore) {
    e.random().Seed(*f.seedBefore);
    e.tweens().Seed(*f.seedBefore);
  }
  if (f.loadBefore) e.LoadScene(*f.loadBefore);
  input = f.input;
  frameTime = f.frameTime;
  return true;
}

bool Playback::Check(const engine::Engine& e) {
  if (divergence_) return false;
  const std::optional<std::uint64_t> recorded = reader_->HashAfter(next_);
  if (!recorded) return true;
  const std::uint64_t now = StateHash(e);
  if (now == *recorded) return true;
  divergence_ = "the playback left the recorded run by frame " + std::to_string(next_) + " (state hash " +
                engine::HashText(now) + ", recorded " + engine::HashText(*recorded) +
                "): the recording comes from another build of the game, or was changed";
  return false;
}

std::uint64_t PlayAll(engine::Engine& e, Playback& playback) {
  engine::InputFrame input;
  float frameTime = 0.0f;
  std::uint64_t frames = 0;
  while (!e.quitRequested() && playback.Next(e, input, frameTime)) {
    e.Frame(frameTime, input);
    // Counted before the check, so the frame that diverges is included in the result.
    ++frames;
    if (!playback.Check(e)) break;
  }
  return frames;
}

}  // namespace game::replay
