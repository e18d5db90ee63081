#include "scenes/main_scene_ui.h"

#include "scenes/palette.h"
#include "scenes/ui_builder.h"

namespace game::scenes {
namespace {

using engine::Vec2;
using ui::Place;
namespace pal = palette;

using namespace ui::anchor;

void buildStartScreen(engine::Engine& e, MainSceneUi& ui) {
  engine::GameObject& menu = ui::Panel(e, *ui.canvas, "StartScreen");
  ui.startScreen = &menu;
  ui::Text(e, menu, "Title", Place{{1000, 180}, kTop, {0, -330}}, "SKYSTEP", 150, pal::TextLight);
  ui.menuBest = &ui::CounterCard(e, menu, "BestCard", "Best", Place{{400, 120}, kTop, {-220, -520}}, "Icon_Crown", "0");
  ui.menuGems = &ui::CounterCard(e, menu, "GemsCard", "Gems", Place{{400, 120}, kTop, {220, -520}}, "Icon_Diamond", "250");

  ui.playButton = &ui::Button(e, menu, "PlayButton", Place{{540, 190}, kCentre, {0, -260}}, pal::Accent, "Icon_Play", "PLAY", 80);
  ui.handStart = &e.CreateObject("HandStart", &menu);
  ui.handStart->AddComponent<engine::RectTransform>(Vec2(10, 10), kBottom).stretch = false;
  ui.handStart->transform().localPosition = {-260, 640, 0};
  ui.handEnd = &e.CreateObject("HandEnd", &menu);
  ui.handEnd->AddComponent<engine::RectTransform>(Vec2(10, 10), kBottom);
  ui.handEnd->transform().localPosition = {260, 640, 0};
  ui.hand = &ui::Sprite(e, menu, "Hand", Place{{170, 170}, kBottom, {-260, 640}}, "Icon_Hand");
  ui::Text(e, menu, "Hint", Place{{800, 80}, kBottom, {0, 500}}, "Drag to steer", 52, pal::TextLight);

  ui.settingsButton = &ui::Button(e, menu, "SettingsButton", Place{{140, 140}, kTopRight, {-110, -120}}, pal::IconButton, "Icon_Settings");
  engine::GameObject& panel = ui::Box(e, menu, "SettingsPanel", Place{{160, 340}, kTopRight, {-110, -390}}, pal::IconButton, 60);
  ui.settingsPanel = &panel;
  ui.musicOn = &ui::Button(e, panel, "MusicOn", Place{{130, 130}, kCentre, {0, 80}}, pal::AccentAlt, "Icon_SoundOn");
  ui.musicOff = &ui::Button(e, panel, "MusicOff", Place{{130, 130}, kCentre, {0, 80}}, pal::AccentAlt, "Icon_SoundOff");
  ui.musicOff->gameObject().SetActive(false);
  ui.menuShare = &ui::Button(e, panel, "Share", Place{{130, 130}, kCentre, {0, -80}}, pal::AccentAlt, "Icon_Share");

  ui.nightButton = &ui::Button(e, menu, "NightButton", Place{{140, 140}, kTopLeft, {110, -120}}, pal::IconButton, "Icon_Night");
  ui.dayButton = &ui::Button(e, menu, "DayButton", Place{{140, 140}, kTopLeft, {110, -120}}, pal::IconButton, "Icon_Day");
  ui.dayButton->gameObject().SetActive(false);

  ui.shopButton = &ui::Button(e, menu, "ShopButton", Place{{400, 150}, kBottom, {-220, 250}}, pal::AccentAlt, "Icon_Cart", "SKINS", 54);
  ui.levelsButton = &ui::Button(e, menu, "LevelsButton", Place{{400, 150}, kBottom, {220, 250}}, pal::AccentAlt, "Icon_Levels", "LEVELS", 54);
}

void buildHud(engine::Engine& e, MainSceneUi& ui) {
  engine::GameObject& hud = ui::Panel(e, *ui.canvas, "GamePlay");
  ui.hud = &hud;
  ui.hudScore = &ui::Text(e, hud, "Score", Place{{700, 220}, kTop, {0, -220}}, "0", 170, pal::TextLight);
  ui.hudGems = &ui::CounterCard(e, hud, "GemsCard", "Gems", Place{{300, 110}, kTopRight, {-190, -110}}, "Icon_Diamond", "0");
  hud.SetActive(false);
}

void buildGameOver(engine::Engine& e, MainSceneUi& ui) {
  engine::GameObject& over = ui::Panel(e, *ui.canvas, "GameOver", pal::PanelDim, true);
  ui.gameOver = &over;
  engine::GameObject& card = ui::Box(e, over, "Card", Place{{820, 760}, kCentre, {0, 220}}, pal::Card, 70);
  ui::Text(e, card, "Title", Place{{760, 120}, kTop, {0, -110}}, "GAME OVER", 90, pal::Accent);
  ui::Text(e, card, "ScoreCaption", Place{{760, 60}, kTop, {0, -220}}, "SCORE", 44, pal::TextDark);
  ui.overScore = &ui::Text(e, card, "Score", Place{{760, 190}, kTop, {0, -340}}, "0", 170, pal::TextDark);
  ui::Sprite(e, card, "BestIcon", Place{{90, 90}, kBottom, {-300, 150}}, "Icon_Crown");
  ui.overBest = &ui::Text(e, card, "Best", Place{{220, 100}, kBottom, {-130, 150}}, "0", 70, pal::TextDark, engine::TextAlign::Left);
  ui::Sprite(e, card, "GemsIcon", Place{{90, 90}, kBottom, {90, 150}}, "Icon_Diamond");
  ui.overGems = &ui::Text(e, card, "Gems", Place{{220, 100}, kBottom, {260, 150}}, "0", 70, pal::TextDark, engine::TextAlign::Left);

  ui.restart = &ui::Button(e, over, "Restart", Place{{300, 300}, kCentre, {0, -380}}, pal::Accent, "Icon_Restart");
  ui.restart->gameObject().SetActive(false);  // revealed one second into the screen
  ui.overShare = &ui::Button(e, over, "Share", Place{{180, 180}, kCentre, {-320, -380}}, pal::AccentAlt, "Icon_Share");
  ui.overSoundOn = &ui::Button(e, over, "SoundOn", Place{{180, 180}, kCentre, {320, -380}}, pal::AccentAlt, "Icon_SoundOn");
  ui.overSoundOff = &ui::Button(e, over, "SoundOff", Place{{180, 180}, kCentre, {320, -380}}, pal::AccentAlt, "Icon_SoundOff");
  ui.overSoundOff->gameObject().SetActive(false);
  for (engine::Button* b : {ui.overShare, ui.overSoundOn, ui.overSoundOff}) b->transform().localScale = engine::Vec3(0.2f);
  over.SetActive(false);
}

void buildQuitPopup(engine::Engine& e, MainSceneUi& ui) {
  engine::GameObject& popup = ui::Panel(e, *ui.canvas, "QuitPopup", pal::PanelDim, true);
  ui.quitPopup = &popup;
  engine::GameObject& dialog = ui::Box(e, popup, "Dialog", Place{{820, 520}, kCentre, {0, 0}}, pal::Card, 70, true);
  ui::Text(e, dialog, "Question", Place{{760, 120}, kTop, {0, -150}}, "Quit the game?", 70, pal::TextDark);
  ui.quitYes = &ui::Button(e, dialog, "Yes", Place{{300, 140}, kBottom, {-180, 130}}, pal::Accent, {}, "YES", 60);
  ui.quitNo = &ui::Button(e, dialog, "No", Place{{300, 140}, kBottom, {180, 130}}, pal::AccentAlt, {}, "NO", 60);
  ui.quitClose = &ui::Button(e, dialog, "Close", Place{{100, 100}, kTopRight, {-60, -60}}, pal::IconButton, "Icon_Close");
  popup.SetActive(false);
}

}  // namespace

MainSceneUi BuildMainSceneUi(engine::Engine& e) {
  MainSceneUi ui;
  ui.canvas = &ui::Canvas(e, "Canvas");
  buildStartScreen(e, ui);
  buildHud(e, ui);
  buildGameOver(e, ui);
  buildQuitPopup(e, ui);
  return ui;
}

}  // namespace game::scenes
