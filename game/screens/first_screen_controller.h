// The main menu, on the start panel: the ad checkpoint, the stored sound choice, best score,
// diamond balance and day/night look restored each time it shows; play, the settings
// drawer (sound switch and share), the doors to the skin shop and the level list, and the
// hand that slides back and forth to hint at dragging.
#pragma once

#include "ads/ad_manager.h"
#include "core/game_options.h"

#include <engine/engine.h>

namespace game {

class FirstScreenController : public engine::Component {
 public:
  std::string storeLink = kDefaultStoreLink;  // ends the invitation
  std::string launchDate;  // the day every run of the launch climbs (YYYY-MM-DD); empty: the clock's
  engine::ShareSheet::Request shareRequest;  // the invitation, built on the first frame
  engine::Button* settingBtn = nullptr;
  engine::GameObject* music_share_Btn_COntainer = nullptr;  // the settings drawer
  engine::Button* game_startBtn = nullptr;
  engine::Button* music_OnBtn = nullptr;   // shown while audible; mutes
  engine::Button* music_OffBtn = nullptr;  // shown while muted; restores the sound
  engine::Button* shareBtn = nullptr;
  engine::Button* ballSelection = nullptr;
  engine::Button* levelSelection = nullptr;
  engine::Button* dailyBtn = nullptr;   // the day's climb: loads the main scene on the day's track
  engine::Label* dailyText = nullptr;   // "DAILY", or "DAILY · N" with a best today
  bool playAtOnce = false;              // the scene of a pressed DAILY: the run starts without the menu
  engine::Label* highScoreText = nullptr;
  engine::Label* gemsText = nullptr;
  engine::GameObject* handImage = nullptr;
  engine::GameObject* destination = nullptr;    // the marker the hand slides to
  engine::GameObject* startPosition = nullptr;  // the marker it slides back to
  engine::Vec3 left{0.0f};                      // where the hand starts (canvas pixels)
  AdManager* adManager = nullptr;

  const char* typeName() const override { return "FirstScreenController"; }
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;

 private:
  void restoreLook();
  void attachHandlers();
  void toggleSettings();
  void startPlaying();
  void startRun();
  void startDaily();
  void slideHand();
};

}  // namespace game
