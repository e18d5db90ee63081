#include "session.h"

#include "scenes/game.h"

#include "daily/daily_climb.h"
#include "standins/calendars.h"

#include <store/folder_files.h>
#include <store/stored_settings.h>

#include <iostream>

namespace app {
namespace {

// The store a launch plays on. The bot and a playback are not the player: they read the
// player's progress but write to memory only, unless a data directory is named.
std::unique_ptr<engine::Settings> OpenStore(const LaunchOptions& o, const engine::RecordingHeader* replay, engine::Log& log) {
  if (replay) {  // the settings the recorded run started from
    auto memory = std::make_unique<engine::MemorySettings>();
    memory->Load(replay->settings);
    return memory;
  }
  auto store = platform::store::OpenStoredSettings(DataDirectory(o), log);
  if (!o.autoplay || !o.dataDir.empty()) return store;
  std::cerr << "skystep: the bot plays on a copy of the stored progress; nothing is saved (name --data-dir to keep it)\n";
  auto memory = std::make_unique<engine::MemorySettings>();
  memory->Load(store->Entries());
  return memory;
}

}  // namespace

bool Offscreen(const LaunchOptions& o) { return !o.screenshot.empty() || o.benchmarkRender; }
bool Windowed(const LaunchOptions& o) { return !o.headless && !o.control && !Offscreen(o); }
bool Unattended(const LaunchOptions& o) { return o.headless || !Windowed(o); }

std::string DataDirectory(const LaunchOptions& o) {
  return o.dataDir.empty() ? engine::DefaultDataDirectory() : o.dataDir;
}

void ToStandardError(engine::Log& log) {
  log.setSink([](engine::LogLevel, const std::string& line) { std::cerr << line << '\n'; });
}

platform::standins::StandinAdsOptions AdOptions(const LaunchOptions& o) {
  // Headless and control runs close a shown ad themselves unless the bot is there to.
  const double autoClose = o.adAutoClose.value_or(Unattended(o) && !o.autoplay ? 3.0 : 0.0);
  return {o.adLoadDelay.value_or(Unattended(o) ? 0.0 : 0.5), o.adFailureRate, *o.seed, autoClose,
          platform::standins::AdClock::Game};
}


Session::Session(const LaunchOptions& o, const engine::RecordingHeader* replay, const std::function<void()>& storeOpened)
    : standins(AdOptions(o)) {
  ToStandardError(bootLog);
  settings = OpenStore(o, replay, bootLog);
  if (storeOpened) storeOpened();
  engine::EngineServices services = standins.services();
  services.settings = settings.get();
  // Tests, the bot and recorded runs are given their day; only the player's runs read the clock.
  if (o.date.empty()) calendar = std::make_unique<platform::standins::SystemCalendar>();
  else calendar = std::make_unique<platform::standins::FixedCalendar>(o.date);
  services.calendar = calendar.get();
  if (!replay && (!o.autoplay || !o.dataDir.empty())) files = std::make_unique<platform::store::FolderFiles>(DataDirectory(o));
  services.files = files.get();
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
  standins.Attach(*engine);
#ifdef SKYSTEP_HAS_SDL
  if (sdlShare) sdlShare->Attach(*engine);
#endif
  gameOptions = {.storeLink = o.storeLink, .adAppId = o.adAppId, .adUnitId = o.adUnitId,
                 .dailyDate = o.daily ? (o.date.empty() ? calendar->TodayUtc() : o.date) : std::string()};
  game::RegisterGame(*engine, gameOptions);
  // A front end that draws paints the sprites of its first frame on other threads while its
  // GL context starts; the rest it paints ahead later (the window once that frame shows:
  // fewer threads taking memory while the driver loads, and less memory at the first frame).
  if (!o.headless && !o.control) engine->assets().PaintAhead(game::LaunchTextures());
  engine->random().Seed(*o.seed);
  engine->tweens().Seed(*o.seed);
  engine->log().info("seed " + std::to_string(*o.seed));
}

#ifdef SKYSTEP_HAS_SDL
void PrepareFirstTextures(Session& s) {
  s.firstTextures = platform::gl::PrepareTextures(s.engine->assets(), game::LaunchTextures());
}
#endif

}  // namespace app
