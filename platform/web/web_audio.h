// The engine's audio backend in the browser: the shared software mixer, pulled block by
// block by a Web Audio script node on the page's one thread. Browsers start sound only from
// a user gesture, so the audio context is made (or resumed) by the first tap, click or key;
// short sounds played before that are dropped, as on a muted phone; a looping one starts
// with the sound.
#pragma once

#include "audio/mixer.h"
#include "engine/audio.h"

#include <map>
#include <memory>
#include <vector>

namespace platform::web {

class WebAudio : public engine::AudioBackend {
 public:
  WebAudio();  // listens for the first gesture
  ~WebAudio() override;
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  void Play(const void* source, const engine::AudioClip& clip, bool loop, float pitch) override;
  void SetListenerVolume(float volume) override;
  void Pause(bool paused) override;  // the tab went to the background, or came back

  // The page's audio callbacks (web_audio.cpp's exports).
  void Started(int sampleRate);
  float* Mix(int frames);  // interleaved stereo, valid until the next call

 private:
  static constexpr int kChannels = 2;
  std::unique_ptr<audio::Mixer> mixer_;  // made once the context's rate is known
  float volume_ = 1.0f;
  std::vector<float> block_;
  struct Waiting {
    audio::Samples samples;
    int rate;
    float pitch;
  };
  std::map<const void*, Waiting> waitingLoops_;  // per source, until the sound starts
};

}  // namespace platform::web
