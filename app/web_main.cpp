// skystep in the browser: the same engine and game as the executable, on the page's canvas.
// One thread: the stand-in ads raise their events from the frame loop, and the settings live
// in the browser's own storage. The page's scripts reach the game through the exports below.
// With ?autoplay in the page's address the bot plays (seeded by &seed=N, default 1), so the
// page can be timed over a run as a player would play it.
#include "autoplay/autoplay_bot.h"
#include "daily_proof.h"
#include "standins/calendars.h"
#include "standins/frame_job_queue.h"
#include "headless/snapshot.h"
#include "standins/ad_overlay.h"
#include "standins/standin_ads.h"
#include "page_haptics.h"
#include "page_state.h"
#include "scenes/game.h"
#include "web/browser_files.h"
#include "web/browser_settings.h"
#include "web/browser_share.h"
#include "web/stride_delta.h"
#include "web/web_audio.h"
#include "web/web_page.h"

#include <engine/engine.h>

#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* kFontPath = "/fonts/DejaVuSans-Bold.ttf";  // packaged with the wasm
constexpr const char* kShippedAtlas = "/glyph-atlas.rows";         // its atlas, baked at build time
constexpr const char* kFontCacheDir = "/glyph-cache";              // where the page unpacks it
constexpr double kAdLoadDelay = 0.5;                             // seconds, as in the window

void toConsole(engine::LogLevel level, const std::string& line) {
  emscripten_log(EM_LOG_CONSOLE | (level == engine::LogLevel::Error ? EM_LOG_ERROR : 0), "%s", line.c_str());
}

// The bot's seed from the page's address: none without ?autoplay.
EM_JS(double, page_autoplay_seed, (), {
  var q = new URLSearchParams(location.search);
  if (!q.has('autoplay')) return -1;
  var seed = Number(q.get('seed') || 1);
  return Number.isInteger(seed) && seed >= 0 ? seed : 1;
});

std::optional<std::uint64_t> AutoplaySeed() {
  const double seed = page_autoplay_seed();
  if (seed < 0) return std::nullopt;
  return static_cast<std::uint64_t>(seed);
}

// The atlas shipped with its rows as differences, written back as the font's atlas cache (in
// the page's memory) for the renderer to read. Missing, it leaves none: the page bakes, and
// says so on the console.
void UnpackShippedAtlas() {
  std::ifstream in(kShippedAtlas, std::ios::binary);
  const std::string rows((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (rows.empty()) return;
  const std::string bytes = platform::web::StrideSums(rows, platform::web::kGlyphAtlasRowBytes);
  std::error_code ec;
  std::filesystem::create_directories(kFontCacheDir, ec);
  std::ofstream out(std::filesystem::path(kFontCacheDir) / "glyph-atlas.bin", std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Everything the page runs on; made once and kept until the tab closes.
struct Game {
  engine::Log bootLog;
  std::unique_ptr<platform::web::BrowserSettings> settings;
  platform::web::WebAudio audio;
  app::PageHaptics haptics{audio, [](const std::vector<int>& pattern) { platform::web::Vibrate(pattern); }};
  platform::web::BrowserShareSheet share;
  platform::web::BrowserFiles files;          // the day's ghost and best recording
  platform::standins::SystemCalendar calendar;  // the page's clock, UTC
  std::shared_ptr<platform::standins::FrameJobQueue> adEvents = std::make_shared<platform::standins::FrameJobQueue>();
  platform::standins::StandinAds ads{platform::standins::StandinAdsOptions{.loadDelaySeconds = kAdLoadDelay}, adEvents};
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<game::autoplay::AutoplayBot> bot;
  std::unique_ptr<app::DailyProof> proof;

  Game() {
    bootLog.setSink(toConsole);
    settings = std::make_unique<platform::web::BrowserSettings>(bootLog);
    engine = std::make_unique<engine::Engine>(engine::EngineServices{settings.get(), &haptics, &share, &ads, &calendar, &files});
    engine->log().setSink(toConsole);
    ads.Attach(*engine);
    game::RegisterGame(*engine);
    if (const auto seed = AutoplaySeed()) bot = std::make_unique<game::autoplay::AutoplayBot>(game::autoplay::BotOptions{.seed = *seed, .adClosePath = platform::standins::kAdClosePath});
    // The page's runs start from seed 1, as a recording of them says; its stand-in ads answer
    // on the page's real clock, which a playback follows only as closely as its load delay.
    engine->random().Seed(1);
    engine->tweens().Seed(1);
    engine::RecordingHeader header;
    header.options = {{"ad-load-delay", "0.5"}, {"ad-failure-rate", "0"}, {"ad-auto-close", "0"}};
    header.settings = settings->Entries();
    proof = app::DailyProof::Create(header, *settings);
  }
};

Game* page = nullptr;

}  // namespace

extern "C" {
// The automation snapshot (docs/automation.md) as JSON text, for scripts that drive the page.
EMSCRIPTEN_KEEPALIVE const char* skystep_web_snapshot() {
  static std::string out;
  out = page ? platform::headless::Snapshot(*page->engine).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) : "null";
  return out.c_str();
}
}

int main() {
  page = new Game();
  page->engine->Start(game::kLaunchScene, 1.0f / 60.0f);
  platform::web::PageOptions opts;
  opts.fontPath = kFontPath;
  UnpackShippedAtlas();
  opts.fontCacheDir = kFontCacheDir;
  opts.audio = &page->haptics;
  opts.beforeFrame = [](engine::Engine& e, engine::InputFrame& in) {
    page->adEvents->RunDue();
    if (page->bot) (*page->bot)(e, in);
  };
  opts.afterFrame = [](engine::Engine& e) {
    page->haptics.AfterFrame(e);
    if (page->proof) page->proof->Observe(e);
    platform::web::SetPageState({.runInPlay = app::RunInPlay(e), .menuShown = app::MenuShown(e)});
  };
  return platform::web::StartPage(*page->engine, std::move(opts)) ? 0 : 1;
}
