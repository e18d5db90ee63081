// The platform services off the phone, together: settings in memory, the silent audio
// backend, the share sheet that records what it is asked to open, and the stand-in ad SDK.
// The app, the test worlds and the benchmarks build their engines on this one struct, each
// replacing what it has a real one of (the app's stored settings, the window's sound).
#pragma once

#include "engine/engine.h"
#include "engine/settings.h"
#include "standins/null_audio.h"
#include "standins/recording_share_sheet.h"
#include "standins/standin_ads.h"

namespace platform::standins {

struct StandinServices {
  explicit StandinServices(StandinAdsOptions adOptions = {}) : ads(adOptions) {}
  StandinServices(const StandinServices&) = delete;
  StandinServices& operator=(const StandinServices&) = delete;

  // The four for an engine; withAds false leaves the engine without an ad SDK.
  engine::EngineServices services(bool withAds = true) {
    return engine::EngineServices{&settings, &audio, &share, withAds ? &ads : nullptr};
  }
  // Shows the stand-in ads on this engine's screen.
  void Attach(engine::Engine& engine) { ads.Attach(engine); }

  engine::MemorySettings settings;
  NullAudio audio;
  RecordingShareSheet share;
  StandinAds ads;
};

}  // namespace platform::standins
