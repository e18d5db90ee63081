#include "session.h"

#include "scenes/game.h"

#include <engine/stored_settings.h>

#include <iostream>

namespace app {
namespace {

platform::headless::StandinAdsOptions AdOptions(const LaunchOptions& o) {
  const bool unattended = o.headless || !Windowed(o);
  // Headless and control runs close a shown ad themselves unless the bot is there to.
  const double autoClose = o.adAutoClose.value_or(unattended && !o.autoplay ? 3.0 : 0.0);
  return {o.adLoadDelay.value_or(unattended ? 0.0 : 0.5), o.adFailureRate, o.seed.value_or(1), autoClose};
}

}  // namespace

bool Offscreen(const LaunchOptions& o) { return !o.screenshot.empty() || o.benchmarkRender; }
bool Windowed(const LaunchOptions& o) { return !o.headless && !o.control && !Offscreen(o); }

std::string DataDirectory(const LaunchOptions& o) {
  return o.dataDir.empty() ? engine::DefaultDataDirectory() : o.dataDir;
}

void ToStandardError(engine::Log& log) {
  log.setSink([](engine::LogLevel, const std::string& line) { std::cerr << line << '\n'; });
}

Session::Session(const LaunchOptions& o, const std::function<void()>& storeOpened) : ads(AdOptions(o)) {
  ToStandardError(bootLog);
  settings = engine::OpenStoredSettings(DataDirectory(o), bootLog);
  if (storeOpened) storeOpened();
  engine::EngineServices services{settings.get(), &nullAudio, &recordedShare, &ads};
#ifdef SKYSTEP_HAS_SDL
  if (Windowed(o)) {
    sdlAudio = std::make_unique<platform::sdl::SdlAudio>();
    sdlShare = std::make_unique<platform::sdl::ClipboardShareSheet>();
    services.audio = sdlAudio.get();
    services.share = sdlShare.get();
  }
#endif
  engine = std::make_unique<engine::Engine>(services);
  ToStandardError(engine->log());
  engine->options()[game::options::StoreLink] = o.storeLink;
  engine->options()[game::options::AdAppId] = o.adAppId;
  engine->options()[game::options::AdUnitId] = o.adUnitId;
  ads.Attach(*engine);
#ifdef SKYSTEP_HAS_SDL
  if (sdlShare) sdlShare->Attach(*engine);
#endif
  game::RegisterGame(*engine);
  // A front end that draws paints the sprites on other threads while its GL context starts.
  if (!o.headless && !o.control) engine->assets().PaintAhead();
  if (o.seed) {
    engine->random().Seed(*o.seed);
    engine->tweens().Seed(*o.seed);
  }
}

}  // namespace app
