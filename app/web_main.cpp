// skystep in the browser: the same engine and game as the executable, on the page's canvas.
// One thread: the stand-in ads raise their events from the frame loop, and the settings live
// in the browser's own storage. The page's scripts reach the game through the exports below.
#include "standins/frame_job_queue.h"
#include "headless/snapshot.h"
#include "standins/standin_ads.h"
#include "scenes/game.h"
#include "web/browser_settings.h"
#include "web/browser_share.h"
#include "web/web_audio.h"
#include "web/web_page.h"

#include <engine/engine.h>

#include <emscripten.h>

#include <memory>
#include <string>

namespace {

constexpr const char* kFontPath = "/fonts/DejaVuSans-Bold.ttf";  // packaged with the wasm
constexpr double kAdLoadDelay = 0.5;                             // seconds, as in the window

void toConsole(engine::LogLevel level, const std::string& line) {
  emscripten_log(EM_LOG_CONSOLE | (level == engine::LogLevel::Error ? EM_LOG_ERROR : 0), "%s", line.c_str());
}

// Everything the page runs on; made once and kept until the tab closes.
struct Game {
  engine::Log bootLog;
  std::unique_ptr<platform::web::BrowserSettings> settings;
  platform::web::WebAudio audio;
  platform::web::BrowserShareSheet share;
  std::shared_ptr<platform::standins::FrameJobQueue> adEvents = std::make_shared<platform::standins::FrameJobQueue>();
  platform::standins::StandinAds ads{platform::standins::StandinAdsOptions{.loadDelaySeconds = kAdLoadDelay}, adEvents};
  std::unique_ptr<engine::Engine> engine;

  Game() {
    bootLog.setSink(toConsole);
    settings = std::make_unique<platform::web::BrowserSettings>(bootLog);
    engine = std::make_unique<engine::Engine>(engine::EngineServices{settings.get(), &audio, &share, &ads});
    engine->log().setSink(toConsole);
    ads.Attach(*engine);
    game::RegisterGame(*engine);
  }
};

Game* app = nullptr;

}  // namespace

extern "C" {
// The automation snapshot (docs/automation.md) as JSON text, for scripts that drive the page.
EMSCRIPTEN_KEEPALIVE const char* skystep_web_snapshot() {
  static std::string out;
  out = app ? platform::headless::Snapshot(*app->engine).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) : "null";
  return out.c_str();
}
}

int main() {
  app = new Game();
  app->engine->Start(game::kLaunchScene, 1.0f / 60.0f);
  platform::web::PageOptions opts;
  opts.fontPath = kFontPath;
  opts.audio = &app->audio;
  opts.beforeFrame = [](engine::Engine&, engine::InputFrame&) { app->adEvents->RunDue(); };
  return platform::web::StartPage(*app->engine, std::move(opts)) ? 0 : 1;
}
