// The engine's audio backend on an SDL2 audio device: float output at 44.1 kHz (or what
// the device offers), mixed by Mixer on the audio thread. Without an audio device (CI,
// headless) it stays silent and every call is harmless.
//
// The device opens on a thread of its own once the window shows its first frame (opening
// it costs a launch milliseconds, tens of them with a sound server): what the game plays
// before then is kept and starts as soon as the device is there.
#pragma once

#include "engine/audio.h"
#include "audio/mixer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::sdl {

class SdlAudio : public engine::AudioBackend {
 public:
  SdlAudio();  // opens nothing yet
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the device on a thread of its own; once only. SDL's subsystems start and stop
  // without locks, so the caller keeps its own SDL_Init / SDL_Quit calls away from the
  // opening: the video subsystem is up before this and stays up until FinishOpening.
  void OpenInBackground();
  void FinishOpening();  // waits for the opening, if one is under way

  bool isOpen() const { return device_ != 0; }        // after FinishOpening
  const std::string& error() const { return error_; }  // why it is not open; after FinishOpening
  // After FinishOpening, with the device open: the clips the mixer holds, and whether the
  // device is paused.
  int playingVoices();
  bool paused() const;

  void Play(const void* source, const engine::AudioClip& clip, bool loop, float pitch) override;
  void SetListenerVolume(float volume) override;
  void Pause(bool paused) override;

 private:
  struct Pending {
    const void* source;
    audio::Samples samples;
    int rate;
    bool loop;
    float pitch;
  };
  static constexpr std::size_t kMaxPending = 64;  // plays kept until the device opens

  static void callback(void* self, std::uint8_t* stream, int bytes);
  void open();
  // The opening is over (the device is up, or for good not to be).
  bool ready() const { return opened_.load(std::memory_order_acquire); }
  // Before the opening is over: runs keep (which notes the call for the opening) under
  // lock_ and says true. After it: false, and the call goes to the device.
  template <class Keep>
  bool keptForOpening(Keep keep);

  std::uint32_t device_ = 0;
  bool subsystemUp_ = false;  // SDL's audio subsystem is initialised (also without a device)
  std::unique_ptr<audio::Mixer> mixer_;
  int channels_ = 2;
  std::string error_;

  std::thread opener_;
  std::atomic<bool> opened_{false};
  std::mutex lock_;  // the calls made before the device opened
  std::vector<Pending> pending_;
  float volume_ = 1.0f;
  bool paused_ = false;
};

}  // namespace platform::sdl
