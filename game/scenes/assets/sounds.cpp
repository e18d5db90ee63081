#include "scenes/assets/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace game::assets {

namespace {

constexpr int kRate = 44100;  // samples per second
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<float>;

std::size_t FramesOf(float seconds) { return std::size_t(seconds * float(kRate)); }
float TimeOf(std::size_t i) { return float(i) / float(kRate); }

// Deterministic white noise in -1..1 (xorshift32), so every launch sounds the same.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// One-pole low-pass; the cutoff (Hz) may move from sample to sample.
class LowPass {
 public:
  float Step(float x, float cutoffHz) {
    const float w = float(kTwoPi) * cutoffHz / float(kRate);
    y_ += (x - y_) * w / (1.0f + w);  // close to 1 - exp(-w) for cutoffs well below Nyquist
    return y_;
  }

 private:
  float y_ = 0.0f;
};

// A fixed-frequency sine by rotating a phasor: cheaper than a sine call per sample.
class Oscillator {
 public:
  explicit Oscillator(double hz)
      : stepC_(std::cos(kTwoPi * hz / kRate)), stepS_(std::sin(kTwoPi * hz / kRate)) {}
  float Next() {
    const float out = float(s_);
    const double c = c_ * stepC_ - s_ * stepS_;
    s_ = s_ * stepC_ + c_ * stepS_;
    c_ = c;
    return out;
  }

 private:
  double stepC_, stepS_, c_ = 1.0, s_ = 0.0;
};

// A sine whose pitch may change every sample: a unit phasor turned by a small angle each
// step, which is much cheaper than a sine call per sample.
class Phasor {
 public:
  // Moves the phase on by one sample at `hz`.
  void Advance(float hz) {
    const float w = float(kTwoPi) * hz / float(kRate), w2 = w * w;
    const float cw = 1.0f - w2 * (0.5f - w2 / 24.0f), sw = w * (1.0f - w2 * (1.0f / 6.0f - w2 / 120.0f));
    const float c = c_ * cw - s_ * sw;
    s_ = s_ * cw + c_ * sw;
    c_ = c;
    const float norm = 1.5f - 0.5f * (c_ * c_ + s_ * s_);  // one Newton step back onto the circle
    c_ *= norm, s_ *= norm;
  }
  float Sin() const { return s_; }
  float Cos() const { return c_; }

 private:
  float c_ = 1.0f, s_ = 0.0f;
};

// Soft saturation towards +-1, like tanh but without its cost.
float SoftClip(float x) { return x / std::sqrt(1.0f + x * x); }

// exp(-t / tau) sample by sample, tau in seconds, by one multiply per sample.
class Decay {
 public:
  explicit Decay(float tau) : step_(std::exp(-1.0f / (tau * float(kRate)))) {}
  float Next() {
    const float out = value_;
    value_ *= step_;
    return out;
  }

 private:
  float step_, value_ = 1.0f;
};

// Linear attack over `attack` seconds, then the decay.
float Pluck(float t, float attack, Decay& decay) { return std::min(1.0f, t / attack) * decay.Next(); }

struct Partial {
  float ratio, gain;  // frequency multiple of the note, relative loudness
};

// Adds a struck note from `start` seconds: each partial decays faster the higher it is,
// which is what makes it ring like a small bell rather than buzz.
void AddBell(Samples& out, float start, float hz, float tau, float gain,
             std::initializer_list<Partial> partials) {
  const std::size_t first = std::size_t(start * float(kRate));
  for (const Partial& partial : partials) {
    Oscillator osc(hz * partial.ratio);
    const float partialTau = tau / std::sqrt(partial.ratio);
    Decay decay(partialTau);
    // Stop once the partial has fallen below -80 dB.
    const std::size_t last = std::min(out.size(), first + std::size_t(partialTau * 9.2f * float(kRate)));
    for (std::size_t i = first; i < last; ++i)
      out[i] += gain * partial.gain * Pluck(TimeOf(i - first), 0.002f, decay) * osc.Next();
  }
}

// Ramps the ends to silence (no clicks) and scales the clip to the given peak.
Samples Finish(Samples s, float peak) {
  const std::size_t fadeIn = kRate / 1000, fadeOut = kRate * 6 / 1000;  // 1 ms and 6 ms
  for (std::size_t i = 0; i < fadeIn && i < s.size(); ++i) s[i] *= float(i) / float(fadeIn);
  for (std::size_t i = 0; i < fadeOut && i < s.size(); ++i) s[s.size() - 1 - i] *= float(i) / float(fadeOut);
  float max = 0.0f;
  for (float v : s) max = std::max(max, std::abs(v));
  if (max > 0.0f)
    for (float& v : s) v *= peak / max;
  return s;
}

// A soft pop: a quick sine chirp downwards with a breath of noise on the attack.
Samples ButtonClick(Samples s) {
  Noise noise(0x1234567u);
  Decay sweep(0.008f), body(0.011f), breath(0.0015f);
  Phasor tone;
  float previous = 0.0f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(i);
    tone.Advance(900.0f + 700.0f * sweep.Next());
    const float n = noise.Next(), highPassed = n - previous;  // a first difference keeps it airy
    previous = n;
    s[i] = Pluck(t, 0.001f, body) * tone.Sin() + 0.25f * breath.Next() * highPassed;
  }
  return Finish(std::move(s), 0.5f);
}

// A rubbery bounce: the pitch falls fast as the ball squashes on the step.
Samples BallHitStairs(Samples s) {
  Noise noise(0x2468aceu);
  LowPass thud;
  Decay sweep(0.025f), overtone(0.02f), knockDecay(0.005f), bodyDecay(0.045f);
  Phasor tone;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(i);
    tone.Advance(95.0f + 260.0f * sweep.Next());
    const float body = tone.Sin() * (1.0f + 0.4f * tone.Cos() * overtone.Next());  // sin 2x = 2 sin x cos x
    const float knock = thud.Step(noise.Next(), 900.0f) * knockDecay.Next();
    s[i] = Pluck(t, 0.002f, bodyDecay) * body + 1.5f * knock;
  }
  return Finish(std::move(s), 0.75f);
}

// A crunchy knock: a low dropping thump, a closing noise burst and crackle on top, softly
// saturated so it feels dense without clipping.
Samples BallHitObstacle(Samples s) {
  Noise noise(0x13579bdu), crackle(0xfeedbeeu);
  LowPass burst;
  Decay sweep(0.04f), bodyDecay(0.11f), close(0.05f), rumbleDecay(0.085f), gritDecay(0.04f);
  Phasor tone;
  float held = 0.0f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(i);
    tone.Advance(52.0f + 110.0f * sweep.Next());
    const float body = Pluck(t, 0.002f, bodyDecay) * tone.Sin();
    const float rumble =
        burst.Step(noise.Next(), 300.0f + 3200.0f * close.Next()) * Pluck(t, 0.001f, rumbleDecay);
    if (i % 120 == 0) held = crackle.Next();  // sample-and-hold at ~370 Hz: grit
    const float grit = held * crackle.Next() * Pluck(t, 0.001f, gritDecay);
    s[i] = SoftClip(1.6f * (body + 1.4f * rumble + 0.35f * grit));
  }
  return Finish(std::move(s), 0.8f);
}

// Two quick bright notes a fourth apart (B5 then E6).
Samples CoinCollect(Samples s) {
  const std::initializer_list<Partial> chime = {{1.0f, 1.0f}, {2.0f, 0.25f}, {3.0f, 0.08f}};
  AddBell(s, 0.0f, 987.77f, 0.035f, 0.8f, chime);
  AddBell(s, 0.075f, 1318.51f, 0.07f, 1.0f, chime);
  return Finish(std::move(s), 0.6f);
}

// A rising E major arpeggio with glassy overtones and a fast shimmer.
Samples DiamondCollect(Samples s) {
  const float notes[] = {1318.51f, 1661.22f, 1975.53f, 2637.02f};  // E6 G#6 B6 E7
  const std::initializer_list<Partial> glass = {{1.0f, 1.0f}, {2.76f, 0.2f}, {5.4f, 0.08f}};
  for (int k = 0; k < 4; ++k) AddBell(s, 0.055f * float(k), notes[k], 0.1f, 0.75f + 0.1f * float(k), glass);
  Oscillator shimmer(17.0);
  for (float& v : s) v *= 1.0f + 0.2f * shimmer.Next();
  return Finish(std::move(s), 0.6f);
}

// A gentle falling phrase, G4, E-flat 4, C4, with soft triangle-like tones; the last note
// holds and wavers a little.
Samples GameOver(Samples s) {
  struct Note {
    float start, length, hz;
  };
  const Note notes[] = {{0.0f, 0.3f, 392.0f}, {0.3f, 0.3f, 311.13f}, {0.6f, 0.6f, 261.63f}};
  for (const Note& note : notes) {
    const std::size_t first = std::size_t(note.start * float(kRate));
    const std::size_t last = std::min(s.size(), first + std::size_t(note.length * float(kRate)));
    const bool held = note.length > 0.5f;
    Oscillator wobble(5.0);
    Decay decay(0.5f);
    Phasor phase;
    for (std::size_t i = first; i < last; ++i) {
      const float t = TimeOf(i - first), left = note.length - t;
      const float vibrato = held ? 1.0f + 0.004f * std::min(1.0f, t / 0.3f) * wobble.Next() : 1.0f;
      phase.Advance(note.hz * vibrato);
      // A band-limited triangle: odd harmonics at 1/n^2 with alternating signs; sin 3x and
      // sin 5x come from sin x.
      const float x = phase.Sin(), x2 = x * x;
      const float sin3 = x * (3.0f - 4.0f * x2), sin5 = x * (5.0f - 20.0f * x2 + 16.0f * x2 * x2);
      const float tone = x - sin3 / 9.0f + sin5 / 25.0f;
      const float envelope = std::min(1.0f, t / 0.015f) * std::min(1.0f, left / 0.04f) * decay.Next();
      s[i] += envelope * tone;
    }
  }
  return Finish(std::move(s), 0.6f);
}

}  // namespace

void AddSounds(engine::Assets& assets) {
  // Each sound fills a silent clip of its length, so the length is known before it is made.
  struct Sound {
    const char* name;
    float seconds;
    Samples (*make)(Samples silence);
  };
  constexpr Sound kSounds[] = {
      {"ButtonClick", 0.06f, ButtonClick},         {"BallHitStairs", 0.15f, BallHitStairs},
      {"BallHitObstacle", 0.4f, BallHitObstacle}, {"CoinCollect", 0.25f, CoinCollect},
      {"DiamondCollect", 0.4f, DiamondCollect},   {"GameOver", 1.2f, GameOver},
  };
  for (const Sound& sound : kSounds) {
    const std::size_t frames = FramesOf(sound.seconds);
    assets.AddClip(engine::AudioClip::Later(sound.name, kRate, frames, [frames, make = sound.make] { return make(Samples(frames)); }));
  }
}

}  // namespace game::assets
