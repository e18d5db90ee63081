#include "scenes/challenge_scene.h"

#include "look/height_placement.h"
#include "look/score_pop.h"

#include "challenge/challenge_game_controller.h"
#include "challenge/level_selection.h"
#include "challenge/winner_screen.h"
#include "look/banner_look.h"
#include "gameplay/camera_controller.h"
#include "gameplay/mode_types.h"
#include "core/palette.h"
#include "scenes/run_panels.h"
#include "scenes/scene_look.h"
#include "scenes/survivors.h"
#include "scenes/templates.h"
#include "scenes/ui_builder.h"
#include "screens/challenge_first_screen_controller.h"
#include "screens/game_play_screen_controller.h"

namespace game::scenes {

namespace {

namespace pal = palette;
using namespace ui::anchor;
using ui::Place;

// The camera controller places the object it sits on; the lens below it carries the scene's
// roll, so the controller's placement never undoes it.
template <Mode M>
void buildCamera(engine::Engine& e, const ModeDef& def, const SceneLook& look) {
  engine::GameObject& rig = e.CreateObject(challenge_paths::Camera);
  engine::GameObject& lensObj = e.CreateObject("Lens", &rig);
  lensObj.transform().setLocalEulerAngles(engine::Vec3(0.0f, 0.0f, def.look.cameraRollDegrees));
  auto& lens = lensObj.AddComponent<engine::Camera>();
  lens.fieldOfView = 60.0f;
  lens.farPlane = 120.0f;
  ShowSky(lens, look);
  rig.AddComponent<typename ModeTypes<M>::Camera>().mainCamera = &rig;
}

// The level's number, from the key the level menu formed ("Reverse3" → "3"); none when the
// scene was loaded without the menu.
template <Mode M>
std::string levelCaption() {
  const auto& key = LevelSelection::gameTypeName;
  const std::string_view mode = ModePrefix(M);
  // compare clamps its range to the key's length, so a key shorter than the prefix counts as a
  // mismatch instead of throwing. In the Reverse scene, "Common2" gives an empty caption. The
  // match also guarantees that substr below starts within the key or at its end.
  if (!key || key->compare(0, mode.size(), mode) != 0) return {};
  return "LEVEL " + key->substr(mode.size());
}

// The hand slides between two markers low on the screen.
engine::GameObject& handMarker(engine::Engine& e, engine::GameObject& screen, const char* name, float x) {
  engine::GameObject& marker = e.CreateObject(name, &screen);
  marker.AddComponent<engine::RectTransform>(engine::Vec2(10, 10), kBottom);
  marker.transform().setLocalPosition({x, 640, 0});
  return marker;
}

template <Mode M>
engine::GameObject& buildStartScreen(engine::Engine& e, engine::GameObject& canvas, const ModeDef& def,
                                     const SceneLook& look) {
  engine::GameObject& start = ui::Panel(e, canvas, "StartScreen");
  auto& screen = start.AddComponent<ChallengeFirstScreenControllerT<M>>();
  // Under the HUD's score, on a card that keeps the words readable over the stairs.
  engine::GameObject& card = ui::Box(e, start, "Card", Place{{960, 400}, kTop, {0, -540}}, look.card, 60);
  ui::Text(e, card, "Title", Place{{920, 150}, kTop, {0, -100}}, def.title, 92, look.cardInk);
  ui::Text(e, card, "Level", Place{{920, 100}, kTop, {0, -220}}, levelCaption<M>(), 72, pal::Accent);
  ui::Text(e, card, "Rule", Place{{920, 80}, kTop, {0, -320}}, def.look.hint, 54, look.cardInk);
  screen.game_startBtn = &ui::Button(e, start, "PlayButton", Place{{540, 190}, kCentre, {0, -260}}, pal::Accent, "Icon_Play",
                                     "PLAY", 80, &ui::AddPop<M>);
  screen.startPosition = &handMarker(e, start, "HandStart", -260);
  screen.destination = &handMarker(e, start, "HandEnd", 260);
  screen.handImage = &ui::Sprite(e, start, "Hand", Place{{170, 170}, kBottom, {-260, 640}}, "Icon_Hand");
  engine::Label& hint = ui::OnSky(ui::Text(e, start, "Hint", Place{{800, 80}, kBottom, {0, 500}}, "Drag to steer", 52, look.ink));
  auto& places = start.AddComponent<HeightPlacement>().places;
  places = {{screen.handImage, def.look.start.hand}, {&hint.gameObject(), def.look.start.hint}, {&screen.game_startBtn->gameObject(), def.look.start.play}};
  if (def.look.start.card > 0.0f) places.push_back({&card, def.look.start.card});
  return start;
}

// Shown from the start, under the start screen: the challenge controller holds no HUD.
template <Mode M>
void buildHud(engine::Engine& e, engine::GameObject& canvas, const SceneLook& look) {
  engine::GameObject& hud = ui::Panel(e, canvas, "GamePlay");
  auto& mirror = hud.AddComponent<GamePlayScreenControllerT<M>>();
  mirror.scoreText = &ui::OnSky(ui::Text(e, hud, "Score", Place{{700, 220}, kTop, {0, -220}}, "0", 170, look.ink));
  // The template keyword is needed because mirror's type depends on M; without it the angle
  // bracket would be parsed as less-than.
  mirror.scoreText->gameObject().template AddComponent<ScorePop>();
  mirror.gemsText = &ui::CounterCard(e, hud, "GemsCard", "Gems", Place{{300, 110}, kTopRight, {-190, -110}}, "Icon_Diamond", "0");
}

// The banner starts small so that showing it pops it to full size. The dim lies over the
// HUD too, so it is light enough for the run's score to read through it.
engine::GameObject& buildResult(engine::Engine& e, engine::GameObject& canvas) {
  engine::GameObject& result = ui::Panel(e, canvas, "Result", pal::ResultDim, true);
  engine::GameObject& card = ui::Box(e, result, "Card", Place{{940, 360}, kCentre, {0, 120}}, pal::Card, 80);
  engine::Label& banner = ui::Text(e, result, "Banner", Place{{900, 200}, kCentre, {0, 120}}, "", 66, pal::Accent);
  banner.transform().setLocalScale(engine::Vec3(0.2f));
  result.AddComponent<WinnerScreen>().winnerText = &banner;
  AddBannerLook(result, *card.GetComponent<engine::Image>(), banner, WinnerScreen::kWonText);
  result.SetActive(false);
  return result;
}

template <Mode M>
void buildChallengeScene(engine::Engine& e, const GameOptions& options) {
  EnsureSurvivors(e, options);
  const ModeDef& def = DefOf(M);
  const SceneLook look = looks::Challenge(def.look.sky);
  buildCamera<M>(e, def, look);

  engine::GameObject& canvas = ui::Canvas(e, "Canvas");
  buildHud<M>(e, canvas, look);
  engine::GameObject& start = buildStartScreen<M>(e, canvas, def, look);
  engine::GameObject& result = buildResult(e, canvas);
  const GameOverUi over = BuildGameOverPanel(e, canvas, &ui::AddPop<M>);
  AttachGameOverScreen<M>(over, options);
  const QuitPopupUi quit = BuildQuitPopup(e, canvas, &ui::AddPop<M>);

  auto& run = e.CreateObject("GameController").AddComponent<typename ModeTypes<M>::Controller>();
  run.startScr = &start;
  run.winnerScr = &result;
  run.gameOverScr = over.panel;
  run.popUpPanel = quit.panel;
  run.btnYes = quit.yes;
  run.btnNo = quit.no;
  run.btnClose = quit.close;
  run.stairPrefs = StairTemplate<M>();
  run.ballPrefs = BallTemplate<M>(SmokeTemplate<M>());
  run.ballParentPref = CarrierTemplate<M>();
  run.winnerStairPref = WinnerStairTemplate();
}

}  // namespace

SceneBuilder ChallengeSceneBuilder(Mode m) {
  SceneBuilder found = nullptr;
  ForEachChallengeMode([&]<Mode M>() {
    if (M == m) found = &buildChallengeScene<M>;
  });
  return found;
}

}  // namespace game::scenes
