// Attaches the screens' components to the main scene's UI.
#include "look/menu_fade.h"
#include "look/score_pop.h"
#include "scenes/main_scene_ui.h"
#include "screens/first_screen_controller.h"
#include "screens/game_play_screen_controller.h"

namespace game::scenes {
namespace {

void attachMenu(const MainSceneUi& ui, const GameOptions& options) {
  auto& menu = ui.startScreen->AddComponent<FirstScreenController>();
  menu.settingBtn = ui.settingsButton;
  menu.music_share_Btn_COntainer = ui.settingsPanel;
  menu.game_startBtn = ui.playButton;
  menu.music_OnBtn = ui.musicOn;
  menu.music_OffBtn = ui.musicOff;
  menu.shareBtn = ui.menuShare;
  menu.ballSelection = ui.shopButton;
  menu.levelSelection = ui.levelsButton;
  menu.dailyBtn = ui.dailyButton;
  if (ui.dailyButton) menu.dailyText = ui.dailyButton->gameObject().GetComponentInChildren<engine::Label>(true);
  menu.highScoreText = ui.menuBest;
  menu.gemsText = ui.menuGems;
  menu.handImage = ui.hand;
  menu.destination = ui.handEnd;
  menu.startPosition = ui.handStart;
  menu.storeLink = options.storeLink;
  menu.launchDate = options.dailyDate;
}

}  // namespace

void AttachMainSceneScreens(engine::Engine& e, const MainSceneUi& ui, const GameOptions& options) {
  attachMenu(ui, options);
  auto& hud = ui.hud->AddComponent<GamePlayScreenController>();
  hud.scoreText = ui.hudScore;
  hud.gemsText = ui.hudGems;
  hud.scoreText->gameObject().AddComponent<ScorePop>();
  auto& fade = ui.canvas->AddComponent<MenuFade>();
  fade.menu = ui.startScreen;
  fade.incoming = ui.hud;
  AttachGameOverScreen<Mode::Endless>(ui.over, options);
  AttachGameOverLook(e, ui.over);
}

}  // namespace game::scenes
