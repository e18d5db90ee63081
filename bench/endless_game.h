// The endless mode as the headless benchmarks run it: the engine with in-memory settings,
// silent audio and stand-in ads, the game registered, scene 1 built and the autoplay bot
// feeding the host's input before every frame (it presses play and restart by itself).
#pragma once

#include "autoplay/autoplay_bot.h"
#include "gameplay/game_controller.h"
#include "headless/headless_host.h"
#include "standins/ad_overlay.h"
#include "standins/standin_services.h"
#include "scenes/game.h"

#include <engine/engine.h>
#include <engine/settings.h>

#include <algorithm>
#include <memory>

namespace bench {

inline constexpr int kEndlessScene = 1;
// Every benchmark plays this seed unless it is given another: two runs play the same game,
// so their figures differ only by the machine. They print it with their counters.
inline constexpr std::uint64_t kBenchSeed = 1;

class EndlessGame {
 public:
  explicit EndlessGame(std::uint64_t seed = kBenchSeed)
      : seed_(seed), engine_(standins_.services()), bot_(botOptions(seed)) {
    standins_.Attach(engine_);
    game::RegisterGame(engine_);
    engine_.random().Seed(seed);
    engine_.tweens().Seed(seed);
    host_ = std::make_unique<platform::headless::HeadlessHost>(engine_);
    host_->setFrameHook([this](engine::Engine& e, engine::InputFrame& in) { bot_(e, in); });
    host_->Start(kEndlessScene);
  }

  std::uint64_t seed() const { return seed_; }
  engine::Engine& engine() { return engine_; }
  platform::headless::HeadlessHost& host() { return *host_; }
  const game::autoplay::AutoplayBot& bot() const { return bot_; }
  // One frame of the host's fixed frame time (1/60 s), the bot's input first.
  void Step() { host_->Step(1); }

  // World z of the highest stair of the ring (0 with no run): it rises on every landing
  // that recycles a stair.
  static float TopStairZ() {
    auto* run = game::GameController::_instance;
    if (!run) return 0.0f;
    float top = 0.0f;
    for (engine::GameObject* stair : run->stairContainer) top = std::max(top, stair->transform().position().z);
    return top;
  }

 private:
  static game::autoplay::BotOptions botOptions(std::uint64_t seed) {
    game::autoplay::BotOptions o;
    o.seed = seed;
    o.adClosePath = platform::standins::kAdClosePath;
    return o;
  }

  std::uint64_t seed_;
  platform::standins::StandinServices standins_;
  engine::Engine engine_;
  game::autoplay::AutoplayBot bot_;
  std::unique_ptr<platform::headless::HeadlessHost> host_;
};

}  // namespace bench
