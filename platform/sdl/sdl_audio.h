// The engine's audio backend on an SDL2 audio device: float output at 44.1 kHz (or what
// the device offers), mixed by Mixer on the audio thread. Without an audio device (CI,
// headless) it stays silent and every call is harmless.
#pragma once

#include "engine/audio.h"
#include "audio/mixer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::sdl {

class SdlAudio : public engine::AudioBackend {
 public:
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool isOpen() const { return device_ != 0; }
  const std::string& error() const { return error_; }  // why it is not open

  void Play(const void* source, const engine::AudioClip& clip, bool loop) override;
  void SetListenerVolume(float volume) override;
  void Pause(bool paused) override;

 private:
  static void callback(void* self, std::uint8_t* stream, int bytes);

  std::uint32_t device_ = 0;
  bool subsystemUp_ = false;  // SDL's audio subsystem is initialised (also without a device)
  std::unique_ptr<audio::Mixer> mixer_;
  int channels_ = 2;
  std::string error_;
};

}  // namespace platform::sdl
