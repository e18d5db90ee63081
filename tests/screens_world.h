// The game in a headless world for the screen and ad tests: memory settings, the silent
// audio backend, a recording share sheet, whichever ads SDK the test brings (or none) and
// a host whose frame time is exact in binary (1/64 s, so 0.5 s is 32 frames and 1 s is 64).
// Plus the player's moves: play, steer the ball out of view, restart.
#pragma once

#include "ads/ad_manager.h"
#include "gameplay/game_controller.h"
#include "gameplay/stair_movement.h"
#include "headless/headless_host.h"
#include "standins/standin_services.h"
#include "scenes/game.h"
#include "scenes/main_scene.h"

#include <engine/engine.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace skystep_test {

inline constexpr float kExactFrame = 1.0f / 64.0f;

class ScreensWorld : public platform::standins::StandinServices {
 public:
  // ads: the SDK the engine gets (none by default; the stand-in's own is not given).
  // stored: settings of earlier launches, in place before the game registers.
  // options: the launch options the game registers with.
  explicit ScreensWorld(engine::ads::Sdk* ads = nullptr, float frameTime = kExactFrame,
                        const std::function<void(engine::Settings&)>& stored = {},
                        const game::GameOptions& options = {})
      : engine(withAds(services(false), ads)),
        host(engine, platform::headless::HostOptions{frameTime}) {
    game::AdManager::CounterForShowngAds = 0;  // a process-wide count: every world starts afresh
    if (stored) stored(settings);
    game::RegisterGame(engine, options);
    engine.onFrameEnd = [this] { observeFrame(); };
  }

  // Builds the main scene and runs its first two frames (track, ball).
  void start() {
    host.Start(game::scenes::kMainScene);
    host.Step(2);
  }
  engine::GameObject* find(const std::string& path) const { return engine.FindByPath(path); }
  bool active(const std::string& path) const {
    engine::GameObject* o = find(path);
    return o && o->activeInHierarchy();
  }
  std::string text(const std::string& path) const {
    engine::GameObject* o = find(path);
    auto* label = o ? o->GetComponent<engine::Label>() : nullptr;
    return label ? label->text() : "<no label at " + path + ">";
  }
  game::GameController& run() const { return *game::GameController::_instance; }

  // Names of the clips played since the given count of plays.
  std::vector<std::string> playedSince(std::size_t from) {
    std::vector<std::string> names;
    const auto& plays = engine.audio().plays();
    for (std::size_t i = from; i < plays.size(); ++i) names.push_back(plays[i].clip);
    return names;
  }
  std::size_t playCount() { return static_cast<std::size_t>(engine.audio().playCount()); }

  // A full-width drag moves the ball 10 units sideways: off the track and out of the
  // camera's view, which ends the run. True once the game-over screen shows.
  bool steerOutOfView() {
    host.Drag({0, 1700}, {1080, 1700}, 10);
    return host.RunUntil([&] { return active(game::scenes::paths::GameOver); }, 600);
  }
  // Play, end the run at once, wait for the restart button and press it: the main scene
  // is built afresh (its menu enabled) by the end of the click, and runs two frames.
  void playOnce() {
    ASSERT_TRUE(host.Click(game::scenes::paths::PlayButton));
    ASSERT_TRUE(steerOutOfView());
    ASSERT_TRUE(host.RunUntil([&] { return active(game::scenes::paths::Restart); }, 200));
    ASSERT_TRUE(host.Click(game::scenes::paths::Restart));
    ASSERT_TRUE(active(game::scenes::paths::StartScreen));
    host.Step(2);  // the new scene's first frames, as after start()
  }

  // Scene data forcing a long run: every frame, the stairs' obstacles are taken away.
  bool clearObstacles = false;
  // The frame in which the game-over screen last appeared (0: not yet).
  std::uint64_t gameOverFrame = 0;

  engine::Engine engine;
  platform::headless::HeadlessHost host;

 private:
  static engine::EngineServices withAds(engine::EngineServices s, engine::ads::Sdk* ads) {
    s.ads = ads;
    return s;
  }
  void observeFrame() {
    const bool over = active(game::scenes::paths::GameOver);
    if (over && !gameOverShown_) gameOverFrame = engine.time().frameCount;
    gameOverShown_ = over;
    auto* run = game::GameController::_instance;
    if (!clearObstacles || !run) return;
    for (engine::GameObject* stair : run->stairContainer)
      for (engine::GameObject* obstacle : stair->GetComponent<game::StaireMovement>()->obstacleCont)
        obstacle->SetActive(false);
  }
  bool gameOverShown_ = false;
};

}  // namespace skystep_test
