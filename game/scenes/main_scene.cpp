#include "scenes/main_scene.h"

#include "gameplay/camera_controller.h"
#include "gameplay/game_controller.h"
#include "look/look_fade.h"
#include "scenes/assets/assets.h"
#include "scenes/main_scene_ui.h"
#include "core/palette.h"
#include "scenes/templates.h"
#include "core/settings_keys.h"
#include "scenes/survivors.h"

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
}

}  // namespace game::scenes
