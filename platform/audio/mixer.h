// The software mixer behind SdlAudio: one voice per source (a new clip on a source cuts
// the old one), optional looping, linear resampling from the clip's rate, the listener
// volume ramped across each block so changes never click. Not thread-safe by itself:
// SdlAudio holds the audio device lock around every call.
#pragma once

#include <memory>
#include <vector>

namespace platform::audio {

using Samples = std::shared_ptr<const std::vector<float>>;  // mono, -1..1

class Mixer {
 public:
  Mixer(int sampleRate, int channels) : rate_(sampleRate), channels_(channels) {}

  // Starts samples (recorded at clipRate Hz) on source. Returns whatever the mixer lets go
  // of (the cut clip, clips that finished earlier) so the caller frees them outside the
  // audio lock and never on the audio thread.
  // A pitch above 1 steps through the clip faster: higher and shorter.
  std::vector<Samples> Play(const void* source, Samples samples, int clipRate, bool loop, float pitch = 1.0f);
  void SetVolume(float volume) { volume_ = volume < 0.0f ? 0.0f : volume; }
  // Fills frames of interleaved output (channels per frame), replacing what was there.
  void Mix(float* out, int frames);
  int playingVoices() const;

 private:
  struct Voice {
    const void* source;
    Samples samples;
    double position;  // in clip samples
    double step;      // clip samples per output frame
    bool loop;
    bool done;
  };
  float sampleAt(const Voice& v) const;

  int rate_, channels_;
  float volume_ = 1.0f;
  float appliedVolume_ = 1.0f;  // where the last block's ramp ended
  std::vector<Voice> voices_;
};

}  // namespace platform::audio
