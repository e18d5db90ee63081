#include "daily/ghost_path.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace game::daily {
namespace {

constexpr char kMagic[8] = {'S', 'K', 'Y', 'G', 'H', 'O', 'S', 'T'};
constexpr std::size_t kDateBytes = 10;
constexpr std::size_t kHeaderBytes = sizeof kMagic + 2 + kDateBytes + 4 + 2 + 4;

std::uint64_t Fnv(const char* p, std::size_t n) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
  return h;
}

void PutLe(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint64_t GetLe(const std::string& in, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

void PutVarint(std::string& out, std::int64_t delta) {
  std::uint64_t z = (static_cast<std::uint64_t>(delta) << 1) ^ static_cast<std::uint64_t>(delta >> 63);
  while (z >= 0x80) {
    out.push_back(static_cast<char>((z & 0x7f) | 0x80));
    z >>= 7;
  }
  out.push_back(static_cast<char>(z));
}

// False at the end of the bytes or past 64 bits.
bool GetVarint(const std::string& in, std::size_t& at, std::size_t end, std::int64_t& delta) {
  std::uint64_t z = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at >= end) return false;
    const auto b = static_cast<unsigned char>(in[at++]);
    z |= static_cast<std::uint64_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) {
      delta = static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
      return true;
    }
  }
  return false;
}

bool AddTo(std::int32_t& value, std::int64_t delta) {
  const std::int64_t sum = static_cast<std::int64_t>(value) + delta;
  if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max()) return false;
  value = static_cast<std::int32_t>(sum);
  return true;
}

std::int32_t Steps(float v) {
  const float s = std::round(v / kGhostUnit);
  constexpr float kLimit = 1.0e9f;  // far beyond any stair, and inside an int32
  return static_cast<std::int32_t>(std::isfinite(s) ? std::fmax(-kLimit, std::fmin(kLimit, s)) : 0.0f);
}

}  // namespace

GhostSample Quantise(engine::Vec3 p, int score) { return GhostSample{Steps(p.x), Steps(p.y), Steps(p.z), score}; }

std::optional<GhostPath::Moment> GhostPath::At(double seconds) const {
  if (samples.empty() || seconds < 0.0) return std::nullopt;
  const double at = seconds * kGhostRate;
  const auto i = static_cast<std::size_t>(at);
  if (i + 1 >= samples.size()) {
    if (i + 1 == samples.size() && at == static_cast<double>(i)) return Moment{samples[i].position(), samples[i].score};
    return std::nullopt;
  }
  const float f = static_cast<float>(at - static_cast<double>(i));
  const engine::Vec3 a = samples[i].position(), b = samples[i + 1].position();
  return Moment{a + (b - a) * f, samples[i].score};
}

std::string EncodeGhost(const GhostPath& path) {
  std::string out(kMagic, sizeof kMagic);
  PutLe(out, kGhostVersion, 2);
  std::string date = path.date;
  date.resize(kDateBytes, ' ');
  out += date;
  PutLe(out, static_cast<std::uint32_t>(path.score), 4);
  PutLe(out, kGhostRate, 2);
  const std::size_t count = std::min(path.samples.size(), kMaxGhostSamples);
  PutLe(out, count, 4);
  GhostSample last;
  for (std::size_t i = 0; i < count; ++i) {
    const GhostSample& s = path.samples[i];
    PutVarint(out, std::int64_t{s.x} - last.x);
    PutVarint(out, std::int64_t{s.y} - last.y);
    PutVarint(out, std::int64_t{s.z} - last.z);
    PutVarint(out, std::int64_t{s.score} - last.score);
    last = s;
  }
  PutLe(out, Fnv(out.data(), out.size()), 8);
  return out;
}

std::optional<GhostPath> DecodeGhost(const std::string& in, std::string& why) {
  if (in.size() > kMaxGhostBytes) return why = "it is larger than a ghost can be", std::nullopt;
  if (in.size() < kHeaderBytes + 8 || std::memcmp(in.data(), kMagic, sizeof kMagic) != 0)
    return why = "it is not a ghost", std::nullopt;
  const std::size_t body = in.size() - 8;
  if (GetLe(in, body, 8) != Fnv(in.data(), body)) return why = "its checksum does not match (damaged or cut short)", std::nullopt;
  std::size_t at = sizeof kMagic;
  if (const auto version = GetLe(in, at, 2); version != kGhostVersion)
    return why = "it is of version " + std::to_string(version) + ", not " + std::to_string(kGhostVersion), std::nullopt;
  at += 2;
  GhostPath path;
  path.date = in.substr(at, kDateBytes);
  at += kDateBytes;
  path.score = static_cast<int>(static_cast<std::int32_t>(GetLe(in, at, 4)));
  at += 4;
  if (GetLe(in, at, 2) != kGhostRate) return why = "its sample rate is not ours", std::nullopt;
  at += 2;
  const std::uint64_t count = GetLe(in, at, 4);
  at += 4;
  if (count > kMaxGhostSamples) return why = "it holds more samples than a ghost can", std::nullopt;
  path.samples.reserve(count);
  GhostSample s;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::int64_t dx = 0, dy = 0, dz = 0, ds = 0;
    if (!GetVarint(in, at, body, dx) || !GetVarint(in, at, body, dy) || !GetVarint(in, at, body, dz) ||
        !GetVarint(in, at, body, ds) || !AddTo(s.x, dx) || !AddTo(s.y, dy) || !AddTo(s.z, dz) || !AddTo(s.score, ds))
      return why = "its samples are damaged", std::nullopt;
    path.samples.push_back(s);
  }
  if (at != body) return why = "it has bytes after its samples", std::nullopt;
  return path;
}

}  // namespace game::daily
