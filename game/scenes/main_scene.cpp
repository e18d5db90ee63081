#include "scenes/main_scene.h"

#include "ads/share_message.h"
#include "daily/daily_climb.h"
#include "core/daily_date.h"
#include "daily/daily_ghost.h"
#include "gameplay/camera_controller.h"
#include "gameplay/game_controller.h"
#include "look/look_fade.h"
#include "scenes/assets/assets.h"
#include "scenes/main_scene_ui.h"
#include "core/palette.h"
#include "scenes/templates.h"
#include "core/settings_keys.h"
#include "scenes/ui_builder.h"
#include "screens/first_screen_controller.h"
#include "screens/game_over_screen.h"
#include "scenes/survivors.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace game::scenes {

namespace {

engine::GameObject& buildCamera(engine::Engine& e) {
  engine::GameObject& cameraObj = e.CreateObject(paths::Camera);
  auto& camera = cameraObj.AddComponent<engine::Camera>();
  camera.fieldOfView = 60.0f;
  camera.farPlane = 120.0f;
  camera.clearFlags = engine::ClearMode::SolidColor;  // the day look
  camera.backgroundColor = palette::DaySky;
  return cameraObj;
}

// The skins the run may wear: those painted so far, among them the default and the stored
// choice (painted here if nothing painted it yet: the other skins wait for the shop).
void wireSkins(engine::Engine& e, GameController& run) {
  run.DefaultBalltexture = assets::PaintSkin(e.assets(), assets::kDefaultSkin);
  if (e.settings().HasKey(keys::BallTextureName)) assets::PaintSkin(e.assets(), e.settings().GetString(keys::BallTextureName));
  run.Balltextures = assets::PaintedSkins(e.assets());
}

// The endless ball's renderer shares the ball material the shop dresses.
engine::ObjectTemplate inBallMaterial(engine::ObjectTemplate ball) {
  return {ball.name, [build = ball.build](engine::GameObject& root) {
            build(root);
            if (auto* look = root.GetComponent<engine::MeshRenderer>())
              look->sharedMaterial = root.engine().assets().FindMaterial(assets::kBallMaterial);
          }};
}

// The day this scene's run climbs, if it is a daily run: the one the DAILY button chose (the
// run then starts at once), else the day of every run of the launch (a launch option).
struct DailyChoice {
  std::string date;
  bool pressed = false;
};
std::optional<DailyChoice> takeDailyChoice(const GameOptions& options) {
  if (auto pressed = std::exchange(DailyClimb::pressedDate, std::nullopt)) return DailyChoice{*pressed, true};
  if (auto launch = daily::ParseDate(options.dailyDate)) return DailyChoice{*launch, false};
  return std::nullopt;
}

// A daily run is the endless run on the day's track, with the day's best kept and its ghost.
void wireDaily(engine::Engine& e, const MainSceneUi& ui, GameController& run, const DailyChoice& day,
               const GameOptions& options) {
  run.track = TrackSource::Daily(daily::DaySeed(day.date));
  auto& climb = run.gameObject().AddComponent<DailyClimb>();
  climb.date = day.date;
  AddDailyGhost(run.gameObject(), climb);
  engine::Label& best = ui::Text(e, *ui.over.card, "TodaysBest", ui::Place{{760, 70}, ui::anchor::kTop, {0, -480}}, "", 50, palette::Accent);
  best.gameObject().SetActive(false);
  climb.todaysBestText = &best;
  if (auto* menu = ui.startScreen->GetComponent<FirstScreenController>()) menu->playAtOnce = day.pressed;
  if (auto* over = ui.over.panel->GetComponent<GameOverScreen>())
    over->shareText = [&climb, &run, link = options.storeLink](engine::Engine&) {
      return DailyClimbText(climb.date, std::max(climb.todaysBest(), run.currentScore), link);
    };
}

}  // namespace

void BuildMainScene(engine::Engine& e, const GameOptions& options) {
  EnsureSurvivors(e, options);
  engine::GameObject& cameraObj = buildCamera(e);
  MainSceneUi ui = BuildMainSceneUi(e);

  cameraObj.AddComponent<LookFade>();  // the day/night switch cross-fades
  auto& cameraController = cameraObj.AddComponent<CameraController>();
  cameraController.mainCamera = &cameraObj;
  cameraController.environmentChangingDark = ui.nightButton;
  cameraController.environmentChangingWhite = ui.dayButton;

  engine::GameObject& controllerObj = e.CreateObject("GameController");
  auto& run = controllerObj.AddComponent<GameController>();
  run.startScr = ui.startScreen;
  run.gamePlayScr = ui.hud;
  run.gameOverScr = ui.over.panel;
  run.popUpPanel = ui.quit.panel;
  run.btnYes = ui.quit.yes;
  run.btnNo = ui.quit.no;
  run.btnClose = ui.quit.close;
  run.stairPrefs = StairTemplate<Mode::Endless>();
  run.ballPrefs = inBallMaterial(BallTemplate<Mode::Endless>(SmokeTemplate<Mode::Endless>()));
  run.ballParentPref = CarrierTemplate<Mode::Endless>();
  wireSkins(e, run);

  AttachMainSceneScreens(e, ui, options);
  if (const auto day = takeDailyChoice(options)) wireDaily(e, ui, run, *day, options);
}

}  // namespace game::scenes
