// Recording a run as it is played, and playing a recording back, checking on the way that the
// playback stays on the recorded run (engine/recording.h has the file format).
#pragma once

#include <engine/engine.h>
#include <engine/recording.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace game::replay {

// Frames between two state hashes in a recording.
inline constexpr std::uint64_t kHashEvery = 600;

// Writes every frame the engine runs to a recording; call Observe after each frame (the
// engine's onFrameEnd) and Finish once the run is over.
class RunRecorder {
 public:
  // Null, with error set, when the file cannot be created.
  static std::unique_ptr<RunRecorder> Create(const std::string& path, const engine::RecordingHeader& header,
                                             std::string& error);
  // One kept in memory (RecordingWriter::CreateInMemory); null when no memory could be had.
  static std::unique_ptr<RunRecorder> CreateInMemory(const engine::RecordingHeader& header);
  void Observe(const engine::Engine& engine);
  // In memory: the recording so far, closed with an end line at the engine's state now, its
  // header replaced by `header` (the launch's shape as it is known once the run is over).
  std::string SoFar(const engine::Engine& engine, const engine::RecordingHeader& header) const;
  std::size_t memoryBytes() const { return writer_->text().size(); }
  // Automation's seed and load commands between frames.
  void Seeded(std::uint64_t seed) { writer_->Seeded(seed); }
  void LoadAsked(int scene) { writer_->LoadAsked(scene); }
  void Finish(const engine::Engine& engine);
  bool ok() const { return writer_->ok(); }

 private:
  explicit RunRecorder(std::unique_ptr<engine::RecordingWriter> writer) : writer_(std::move(writer)) {}
  std::unique_ptr<engine::RecordingWriter> writer_;
};

// Feeds a recording's frames to an engine, one at a time as they are read, and compares the
// state with the recorded hashes.
class Playback {
 public:
  explicit Playback(std::unique_ptr<engine::RecordingReader> reader) : reader_(std::move(reader)) {}

  const engine::RecordingHeader& header() const { return reader_->header(); }
  // Once played: whether the recording ended with its end line.
  bool complete() const { return reader_->complete(); }
  // Set when a frame line further on was damaged: the file, the line and why.
  const std::string& damage() const { return reader_->error(); }
  // The next frame: does to the engine what automation did before it (seed, load) and
  // gives its input and frame time; false when every frame has been played.
  bool Next(engine::Engine& engine, engine::InputFrame& input, float& frameTime);
  // After each frame: compares the state with the recorded hash for this many frames, if
  // there is one. False from the first mismatch on.
  bool Check(const engine::Engine& engine);
  std::uint64_t played() const { return next_; }
  // Set once the playback has left the recorded run: where and how.
  const std::optional<std::string>& divergence() const { return divergence_; }

 private:
  std::unique_ptr<engine::RecordingReader> reader_;
  std::uint64_t next_ = 0;
  std::optional<std::string> divergence_;
};

// Plays the whole recording into an engine whose first scene is built, stopping at the first
// divergence, at a damaged line, or when the game asks to quit. Returns the frames run.
std::uint64_t PlayAll(engine::Engine& engine, Playback& playback);

}  // namespace game::replay
