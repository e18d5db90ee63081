// The path of the day's best run, as the ghost replays it: the ball's place and the run's
// score at a fixed rate of real run time, kept (not simulated again). The file holds
// positions quantised to 1/64 of a world unit, each sample as varint deltas from the one
// before, so five minutes take a few tens of kilobytes:
//
//   "SKYGHOST"           8 bytes, the format
//   version              2 bytes, little-endian (kGhostVersion)
//   date                 10 bytes, YYYY-MM-DD
//   score                4 bytes, the run's final score
//   rate                 2 bytes, samples a second
//   count                4 bytes, samples
//   samples              count times: zigzag varints dx dy dz dscore
//   checksum             8 bytes, FNV-1a of every byte before it
#pragma once

#include <engine/math.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game::daily {

inline constexpr int kGhostVersion = 1;
inline constexpr int kGhostRate = 20;                           // samples a second
inline constexpr std::size_t kMaxGhostSamples = kGhostRate * 60 * 30;  // half an hour; a longer run's ghost stops there
inline constexpr std::size_t kMaxGhostBytes = 256 * 1024;       // larger files are not ghosts of ours
inline constexpr float kGhostUnit = 1.0f / 64.0f;               // world units per step of a stored position

struct GhostSample {
  std::int32_t x = 0, y = 0, z = 0;  // the ball's place, in kGhostUnit steps
  std::int32_t score = 0;
  engine::Vec3 position() const { return engine::Vec3(x, y, z) * kGhostUnit; }
};

GhostSample Quantise(engine::Vec3 position, int score);

struct GhostPath {
  std::string date;
  int score = 0;
  std::vector<GhostSample> samples;  // sample i at i / kGhostRate seconds of the run

  // Where the ghost was and its score `seconds` into its run (linear between samples); empty
  // past its last sample or with no samples.
  struct Moment {
    engine::Vec3 position{0.0f};
    int score = 0;
  };
  std::optional<Moment> At(double seconds) const;
};

std::string EncodeGhost(const GhostPath& path);
// Empty, with why set (a short phrase), when the bytes are not a whole ghost of this version.
std::optional<GhostPath> DecodeGhost(const std::string& bytes, std::string& why);

}  // namespace game::daily
