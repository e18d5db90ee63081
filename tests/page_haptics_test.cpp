// The browser page's haptic taps: an obstacle hit taps once, a won level twice, nothing else
// taps, and the player's sound switch silences them (there is no setting of their own).
#include "page_haptics.h"

#include "challenge/challenge_ball_controller.h"
#include "challenge/winner_screen.h"
#include "core/settings_keys.h"

#include <engine/engine.h>
#include <engine/settings.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct CountingSound : engine::AudioBackend {
  std::vector<std::string> played;
  void Play(const void*, const engine::AudioClip& clip, bool, float) override { played.push_back(clip.name); }
  void SetListenerVolume(float) override {}
};

struct HapticsWorld {
  engine::MemorySettings settings;
  CountingSound sound;
  std::vector<std::vector<int>> taps;
  app::PageHaptics haptics{sound, [this](const std::vector<int>& p) { taps.push_back(p); }};
  engine::Engine engine{engine::EngineServices{&settings, &haptics}};

  void Play(const std::string& name) {
    const engine::AudioClip clip(name, 44100, {});
    haptics.Play(this, clip, false, 1.0f);
  }
};

TEST(PageHapticsTest, AnObstacleHitTapsUnlessTheSoundIsOff) {
  struct Case {
    std::optional<std::string> sound;  // the stored switch; none: never touched (on)
    const char* clip;
    bool taps;
  };
  const Case cases[] = {
      {std::nullopt, "BallHitObstacle", true}, {"On", "BallHitObstacle", true}, {"Off", "BallHitObstacle", false},
      {"On", "BallHitStairs", false},          {"On", "CoinCollect", false},     {"On", "GameOver", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " with the sound " + c.sound.value_or("untouched"));
    HapticsWorld w;
    if (c.sound) w.settings.SetString(game::keys::Sound, *c.sound);
    w.Play(c.clip);
    EXPECT_EQ(w.sound.played, std::vector<std::string>{c.clip});  // the sound itself goes on as before
    w.haptics.AfterFrame(w.engine);
    w.haptics.AfterFrame(w.engine);  // one hit, one tap
    const std::vector<std::vector<int>> want =
        c.taps ? std::vector<std::vector<int>>{{app::PageHaptics::kHitMs}} : std::vector<std::vector<int>>{};
    EXPECT_EQ(w.taps, want);
  }
}

TEST(PageHapticsTest, AWonLevelTapsTwiceOnceAndAFailedOneNotAtAll) {
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "failed");
    HapticsWorld w;
    engine::GameObject& banner = w.engine.CreateObject("WinnerScreen");
    auto& screen = banner.AddComponent<game::WinnerScreen>();
    engine::GameObject& text = w.engine.CreateObject("Text", &banner);
    screen.winnerText = &text.AddComponent<engine::Label>("");
    text.SetActive(false);
    w.haptics.AfterFrame(w.engine);
    text.SetActive(true);
    screen.winnerText->setText(won ? game::CommonBallController::kWon : game::CommonBallController::kFailed);
    for (int frame = 0; frame < 3; ++frame) w.haptics.AfterFrame(w.engine);  // the banner stays up
    const std::vector<std::vector<int>> want =
        won ? std::vector<std::vector<int>>{app::PageHaptics::kWonPattern} : std::vector<std::vector<int>>{};
    EXPECT_EQ(w.taps, want);
  }
}

}  // namespace
