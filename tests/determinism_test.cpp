// A seed and the bot's input reproduce a run exactly: the state after a few thousand frames
// hashes to the same value every time, in every build.
#include "fnv.h"
#include "game_world.h"

#include "ads/ad_manager.h"
#include "autoplay/autoplay_bot.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace skystep_test;

namespace {

// Plays `frames` frames from launch with the bot and hashes every object's place and state.
// There is no ad SDK: its loads finish on a thread of its own, in real time, so whether an
// ad is ready at a checkpoint is the one thing a seed cannot fix.
std::uint64_t PlayAndHash(std::uint64_t seed, int frames) {
  game::AdManager::CounterForShowngAds = 0;  // a process-wide count: start each run afresh
  engine::MemorySettings settings;
  platform::headless::NullAudio audio;
  engine::RecordingShareSheet share;
  engine::Engine eng(engine::EngineServices{&settings, &audio, &share, nullptr});
  platform::headless::HeadlessHost host(eng);
  game::RegisterGame(eng);
  eng.random().Seed(seed);
  eng.tweens().Seed(seed);
  game::autoplay::BotOptions options;
  options.seed = seed;
  game::autoplay::AutoplayBot bot(options);
  host.setFrameHook([&](engine::Engine& e, engine::InputFrame& in) { bot(e, in); });
  host.Start(game::kLaunchScene);
  host.Step(frames);
  Fnv f;
  f.value(eng.activeSceneIndex());
  f.value(eng.time().time);
  for (auto& o : eng.objects()) {
    f.bytes(o->name().data(), o->name().size());
    f.value(o->activeInHierarchy());
    const engine::Vec3 p = o->transform().position();
    f.value(p);
  }
  if (auto* run = game::GameController::_instance) {
    f.value(run->currentScore);
    f.value(run->numberOfGems);
  }
  f.value(bot.plays());
  return f.h;
}

constexpr std::uint64_t kGolden = 3308346354827017424ull;

TEST(Determinism, ASeedAndTheBotsInputReplayARunExactly) {
  // Long enough for the splash, the menu, a run at top speed, a game over and a restart.
  constexpr int kFrames = 4000;
  const std::uint64_t first = PlayAndHash(3, kFrames);
  EXPECT_EQ(PlayAndHash(3, kFrames), first);
  EXPECT_NE(PlayAndHash(4, kFrames), first);  // the seed matters
  // The golden value: any change to the rules, the scene data or the engine's order of
  // events moves it. Update it deliberately, with the change that moved it.
  EXPECT_EQ(first, kGolden) << "hash " << first;
}

}  // namespace
