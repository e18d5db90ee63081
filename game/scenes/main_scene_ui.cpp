#include "scenes/main_scene_ui.h"

#include "core/palette.h"
#include "core/presentation_only.h"
#include "core/start_layout.h"
#include "look/height_placement.h"
#include "scenes/ui_builder.h"

namespace game::scenes {
namespace {

using engine::Vec2;
using ui::Place;
namespace pal = palette;

using namespace ui::anchor;

// The settings tray opens level with the cog, to its left, where it covers neither the
// title nor the diamond pill: shown there (its buttons side by side) by screen shifts, so
// the objects keep their places.
void layTrayBesideTheCog(engine::GameObject& tray, std::initializer_list<engine::Button*> sound, engine::Button* share) {
  tray.GetComponent<engine::RectTransform>()->screenShift = {-250, 270};  // from below the cog to beside it
  for (engine::Button* b : sound) b->gameObject().GetComponent<engine::RectTransform>()->screenShift = {80, -80};
  share->gameObject().GetComponent<engine::RectTransform>()->screenShift = {-80, 80};
}

void buildStartScreen(engine::Engine& e, MainSceneUi& ui) {
  engine::GameObject& menu = ui::Panel(e, *ui.canvas, "StartScreen");
  ui.startScreen = &menu;
  ui::OnSky(ui::Text(e, menu, "Title", Place{{1000, 180}, kTop, {0, -330}}, "SKYSTEP", 128, pal::TextLight));  // ends left of the settings column
  ui.menuBest = &ui::CounterCard(e, menu, "BestCard", "Best", Place{{400, 120}, kTop, {-220, -520}}, "Icon_Crown", "0");
  ui.menuGems = &ui::CounterCard(e, menu, "GemsCard", "Gems", Place{{400, 120}, kTop, {220, -520}}, "Icon_Diamond", "250");

  ui.playButton = &ui::Button(e, menu, "PlayButton", Place{{540, 190}, kCentre, {0, -260}}, pal::Accent, "Icon_Play", "PLAY", 80);
  ui.handStart = &e.CreateObject("HandStart", &menu);
  ui.handStart->AddComponent<engine::RectTransform>(Vec2(10, 10), kBottom, /*stretch=*/false);
  ui.handStart->transform().setLocalPosition({-260, 640, 0});
  ui.handEnd = &e.CreateObject("HandEnd", &menu);
  ui.handEnd->AddComponent<engine::RectTransform>(Vec2(10, 10), kBottom);
  ui.handEnd->transform().setLocalPosition({260, 640, 0});
  ui.hand = &ui::Sprite(e, menu, "Hand", Place{{170, 170}, kBottom, {-260, 640}}, "Icon_Hand");
  engine::GameObject* hint =
      &ui::OnSky(ui::Text(e, menu, "Hint", Place{{800, 80}, kBottom, {0, 500}}, "Drag to steer", 52, pal::TextLight)).gameObject();

  ui.settingsButton = &ui::Button(e, menu, "SettingsButton", Place{{140, 140}, kTopRight, {-110, -120}}, pal::IconButton, "Icon_Settings");
  engine::GameObject& panel = ui::Box(e, menu, "SettingsPanel", Place{{340, 160}, kTopRight, {-110, -390}}, pal::SettingsTray, 60);
  ui.settingsPanel = &panel;
  ui.musicOn = &ui::Button(e, panel, "MusicOn", Place{{130, 130}, kCentre, {0, 80}}, pal::AccentAlt, "Icon_SoundOn");
  ui.musicOff = &ui::Button(e, panel, "MusicOff", Place{{130, 130}, kCentre, {0, 80}}, pal::AccentAlt, "Icon_SoundOff");
  ui.musicOff->gameObject().SetActive(false);
  ui.menuShare = &ui::Button(e, panel, "Share", Place{{130, 130}, kCentre, {0, -80}}, pal::AccentAlt, "Icon_Share");
  layTrayBesideTheCog(panel, {ui.musicOn, ui.musicOff}, ui.menuShare);

  ui.nightButton = &ui::Button(e, menu, "NightButton", Place{{140, 140}, kTopLeft, {110, -120}}, pal::IconButton, "Icon_Night");
  ui.dayButton = &ui::Button(e, menu, "DayButton", Place{{140, 140}, kTopLeft, {110, -120}}, pal::IconButton, "Icon_Day");
  ui.dayButton->gameObject().SetActive(false);

  ui.shopButton = &ui::Button(e, menu, "ShopButton", Place{{400, 150}, kBottom, {-220, 250}}, pal::AccentAlt, "Icon_Cart", "SKINS", 54);
  ui.levelsButton = &ui::Button(e, menu, "LevelsButton", Place{{400, 150}, kBottom, {220, 250}}, pal::AccentAlt, "Icon_Levels", "LEVELS", 54);
  // The day's climb has a door of its own, under the best score and the balance and above the
  // hand's sweep. It only presents (the run it opens is an endless run), so a seeded run
  // hashes the same with it as it did before it came.
  ui.dailyButton = &ui::Button(e, menu, "DailyButton", Place{{400, 130}, kBottom, {0, 250}}, pal::AccentAlt, {}, "DAILY", 48);
  ui.dailyButton->gameObject().AddComponent<PresentationOnly>();

  // The ball waits at 0.33 to 0.42 of the height, its stair just below: the hand sweeps and
  // the hint reads above it, play and the two menus lie below.
  menu.AddComponent<HeightPlacement>().places = {{ui.hand, kStartLayout.hand},
                                                 {hint, kStartLayout.hint},
                                                 {&ui.playButton->gameObject(), kStartLayout.play},
                                                 {&ui.shopButton->gameObject(), kStartLayout.menus},
                                                 {&ui.dailyButton->gameObject(), kStartLayout.daily},
                                                 {&ui.levelsButton->gameObject(), kStartLayout.menus}};
}

void buildHud(engine::Engine& e, MainSceneUi& ui) {
  engine::GameObject& hud = ui::Panel(e, *ui.canvas, "GamePlay");
  ui.hud = &hud;
  ui.hudScore = &ui::OnSky(ui::Text(e, hud, "Score", Place{{700, 220}, kTop, {0, -220}}, "0", 170, pal::TextLight));
  ui.hudGems = &ui::CounterCard(e, hud, "GemsCard", "Gems", Place{{300, 110}, kTopRight, {-190, -110}}, "Icon_Diamond", "0");
  hud.SetActive(false);
}

}  // namespace

MainSceneUi BuildMainSceneUi(engine::Engine& e) {
  MainSceneUi ui;
  ui.canvas = &ui::Canvas(e, "Canvas");
  buildStartScreen(e, ui);
  buildHud(e, ui);
  // The feedback is passed as a function, so the shared panel builders need not know which mode
  // they serve.
  ui.over = BuildGameOverPanel(e, *ui.canvas, &ui::AddPop<Mode::Endless>);
  ui.quit = BuildQuitPopup(e, *ui.canvas, &ui::AddPop<Mode::Endless>);
  return ui;
}

}  // namespace game::scenes
