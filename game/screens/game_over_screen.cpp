#include "screens/game_over_screen.h"

#include "gameplay/run_state.h"
#include "ads/share_message.h"
#include "gameplay/camera_controller.h"
#include "gameplay/mode_types.h"
#include "core/settings_keys.h"
#include "core/play_sound.h"
#include "screens/sound_switch.h"

namespace game {

template <Mode M>
void GameOverScreenT<M>::onEnable() {
  engine::Engine& e = engine();
  if (soundOn && soundOff) sound_switch::Restore(e, *soundOn, *soundOff);
  if (auto* look = ModeTypes<M>::Camera::_instance) StartRoutine(look->CameraRotatio_Up());
  RunState* run = CurrentRun<M>;
  if (run && currentScoreText) currentScoreText->setText(std::to_string(run->currentScore));
  engine::Settings& store = e.settings();
  if (highScoreText) highScoreText->setText(std::to_string(store.GetInt(keys::HighScore)));
  if (gemsText) gemsText->setText(std::to_string(store.GetInt(keys::Gems)));  // 0 when absent
  StartRoutine(AllButtonVisible());
  if (restartBtn)
    restartBtn->AddListener([this] {
      PlaySound("ButtonClick");
      engine().LoadScene(kRestartScene);
    });
}

// Paired with the enabling, so showing the screen again never doubles the restart.
template <Mode M>
void GameOverScreenT<M>::onDisable() {
  if (restartBtn) restartBtn->RemoveAllListeners();
}

template <Mode M>
void GameOverScreenT<M>::onStart() {
  if (soundOn && soundOff) {
    soundOn->AddListener([this] { sound_switch::TurnOff(engine(), *soundOn, *soundOff); });
    soundOff->AddListener([this] { sound_switch::TurnOn(engine(), *soundOn, *soundOff); });
  }
  if (shareBtn)
    shareBtn->AddListener([this] {
      PlaySound("ButtonClick");
      OpenShareSheet(engine(), shareRequest);
    });
  const std::string text = shareText ? shareText(engine()) : BestScoreText(engine().settings().GetInt(keys::HighScore), storeLink);
  shareRequest = MakeShareRequest(engine(), text);
}

template <Mode M>
engine::Routine GameOverScreenT<M>::AllButtonVisible() {
  co_await engine::WaitSeconds{kRevealDelay};
  PlaySound("GameOver");
  engine::Tweens& tweens = engine().tweens();
  if (restartBtn) {
    restartBtn->gameObject().SetActive(true);
    constexpr engine::ShakeParams shake{.duration = 3.0f,
                                        .strength = engine::Vec3(0.4f, 0.4f, 0.0f),
                                        .vibrato = 6,
                                        .randomness = 90.0f,
                                        .snapping = false,
                                        .fadeOut = true};
    tweens.ShakeScale(restartBtn->gameObject(), shake);
  }
  for (engine::Button* b : {shareBtn, soundOn, soundOff})
    if (b) tweens.ScaleTo(b->gameObject(), engine::Vec3(1.0f), 0.8f);
}

SKYSTEP_FOR_EACH_MODE(GameOverScreenT);

}  // namespace game
