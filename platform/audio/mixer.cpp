#include "audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

std::vector<Samples> Mixer::Play(const void* source, Samples samples, int clipRate, bool loop, float pitch) {
  std::vector<Samples> released;
  // Finished voices and the voice this source is cutting go back to the caller.
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->done || it->source == source) {
      released.push_back(std::move(it->samples));
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  if (samples && !samples->empty() && clipRate > 0 && pitch > 0.0f)
    voices_.push_back({source, std::move(samples), 0.0, static_cast<double>(clipRate) * pitch / rate_, loop, false});
  return released;
}

float Mixer::sampleAt(const Voice& v) const {
  const std::vector<float>& s = *v.samples;
  const auto i = static_cast<std::size_t>(v.position);
  const float frac = static_cast<float>(v.position - static_cast<double>(i));
  const float a = s[i];
  // Past the last sample a loop blends into its first, and a one-shot into silence.
  const float b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
  return a + (b - a) * frac;
}

void Mixer::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels_, 0.0f);
  for (Voice& v : voices_) {
    if (v.done) continue;
    const double length = static_cast<double>(v.samples->size());
    for (int f = 0; f < frames; ++f) {
      const float s = sampleAt(v);
      for (int c = 0; c < channels_; ++c) out[f * channels_ + c] += s;
      v.position += v.step;
      if (v.position >= length) {
        if (!v.loop) {
          v.done = true;
          break;
        }
        // fmod keeps the fraction (10.5 in a clip of 10 becomes 0.5) and stays in range even when
        // one step exceeds the clip's length.
        v.position = std::fmod(v.position, length);
      }
    }
  }
  const float from = appliedVolume_, to = volume_;
  for (int f = 0; f < frames; ++f) {
    // Five frames from 0 to 1 get gains 0, 0.25, 0.5, 0.75 and 1; a single frame takes the target,
    // avoiding a division by zero.
    const float gain = frames > 1 ? from + (to - from) * static_cast<float>(f) / static_cast<float>(frames - 1) : to;
    for (int c = 0; c < channels_; ++c) {
      float& x = out[f * channels_ + c];
      x = std::clamp(x * gain, -1.0f, 1.0f);
    }
  }
  appliedVolume_ = to;
}

int Mixer::playingVoices() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done; }));
}

}  // namespace platform::audio
