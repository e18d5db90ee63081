#include "screens/first_screen_controller.h"

#include "ads/share_message.h"
#include "daily/daily_climb.h"
#include "gameplay/ball_bounce.h"
#include "gameplay/camera_controller.h"
#include "gameplay/game_controller.h"
#include "core/day_night.h"
#include "core/scene_index.h"
#include "screens/hand_hint.h"
#include "core/settings_keys.h"
#include "core/play_sound.h"
#include "screens/sound_switch.h"

namespace game {

void FirstScreenController::onEnable() {
  adManager = engine().FindFirstActive<AdManager>();
  if (!playAtOnce) AdManager::ShowWhenDue(adManager);  // the DAILY press was counted; its ad waits for the next menu
  if (music_share_Btn_COntainer) music_share_Btn_COntainer->SetActive(false);
  if (music_OnBtn && music_OffBtn) sound_switch::Restore(engine(), *music_OnBtn, *music_OffBtn);
  engine::Settings& store = engine().settings();
  if (store.HasKey(keys::HighScore) && highScoreText) highScoreText->setText(std::to_string(store.GetInt(keys::HighScore)));
  if (store.HasKey(keys::Gems) && gemsText) gemsText->setText(std::to_string(store.GetInt(keys::Gems)));
  restoreLook();
  if (dailyText)
    if (const auto today = daily::Today(engine(), launchDate)) dailyText->setText(daily::ButtonText(store, *today));
}

// The day/night look the player chose last; the camera controller owns the switch buttons.
void FirstScreenController::restoreLook() {
  engine::Settings& store = engine().settings();
  auto* look = CameraController::_instance;
  // With no stored choice, or no camera controller to apply it, the scene's current look stays.
  if (!store.HasKey(keys::EnvironmentMode) || !look) return;
  look->ShowLook(day_night::NightStored(store));
}

void FirstScreenController::onStart() {
  hand_hint::Place(handImage, startPosition, left);
  attachHandlers();
  shareRequest = MakeShareRequest(engine(), InvitationText(storeLink));
  if (playAtOnce) startRun();
}

void FirstScreenController::attachHandlers() {
  if (settingBtn) settingBtn->AddListener([this] { toggleSettings(); });
  if (game_startBtn) game_startBtn->AddListener([this] { startPlaying(); });
  if (music_OnBtn && music_OffBtn) {
    music_OnBtn->AddListener([this] { sound_switch::TurnOff(engine(), *music_OnBtn, *music_OffBtn); });
    music_OffBtn->AddListener([this] { sound_switch::TurnOn(engine(), *music_OnBtn, *music_OffBtn); });
  }
  if (shareBtn)
    shareBtn->AddListener([this] {
      PlaySound("ButtonClick");
      OpenShareSheet(engine(), shareRequest);
    });
  // The doors lead to scenes of their own; they make no click of their own either.
  if (ballSelection) ballSelection->AddListener([this] { engine().LoadScene(scenes::kSkinShopScene); });
  if (levelSelection) levelSelection->AddListener([this] { engine().LoadScene(scenes::kLevelMenuScene); });
  if (dailyBtn) dailyBtn->AddListener([this] { startDaily(); });
}

// The day is read once, here: a run started before midnight keeps its date to its end.
void FirstScreenController::startDaily() {
  ++AdManager::CounterForShowngAds;  // a daily play counts like any play
  PlaySound("ButtonClick");
  const auto today = daily::Today(engine(), launchDate);
  if (!today) {
    engine().log().error("DAILY: no date to play (no clock, and no valid date given)");
    return;
  }
  DailyClimb::pressedDate = *today;
  engine().LoadScene(scenes::kMainScene);
}

void FirstScreenController::toggleSettings() {
  if (!music_share_Btn_COntainer) return;
  const bool open = music_share_Btn_COntainer->activeSelf();
  PlaySound("ButtonClick");
  music_share_Btn_COntainer->SetActive(!open);
}

void FirstScreenController::startPlaying() {
  ++AdManager::CounterForShowngAds;  // counted before anything else of the play
  PlaySound("ButtonClick");
  startRun();
}

void FirstScreenController::startRun() {
  auto* run = GameController::_instance;
  if (!run) return;
  if (run->startScr) run->startScr->SetActive(false);
  if (run->gamePlayScr) run->gamePlayScr->SetActive(true);
  if (run->player)
    if (auto* ball = run->player->GetComponent<BallScriptTest>()) ball->setEnabled(true);
  run->IsGameRunning = false;
}

void FirstScreenController::onUpdate() { slideHand(); }

void FirstScreenController::slideHand() { hand_hint::Slide(engine(), handImage, destination, startPosition); }

}  // namespace game
