#include "scenes/main_scene.h"

#include "gameplay/camera_controller.h"
#include "gameplay/game_controller.h"
#include "scenes/main_scene_ui.h"
#include "scenes/palette.h"
#include "scenes/templates.h"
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

void wireSkins(engine::Engine& e, GameController& run) {
  for (const auto& [name, texture] : e.assets().textures())
    if (name.rfind("Skin_", 0) == 0) run.Balltextures.push_back(texture.get());
  run.DefaultBalltexture = e.assets().FindTexture("Skin_Default");
}

}  // namespace

void BuildMainScene(engine::Engine& e) {
  EnsureSurvivors(e);
  engine::GameObject& cameraObj = buildCamera(e);
  MainSceneUi ui = BuildMainSceneUi(e);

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
  run.ballPrefs = BallTemplate<Mode::Endless>(SmokeTemplate<Mode::Endless>());
  run.ballParentPref = CarrierTemplate<Mode::Endless>();
  wireSkins(e, run);

  AttachMainSceneScreens(e, ui);
}

}  // namespace game::scenes
