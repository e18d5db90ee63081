// A challenge scene in the headless world, and a view of one mode's run that a table of
// modes can hold: each mode's singletons and components reached through one interface.
#pragma once

#include "headless_fixture.h"

#include "ads/ad_manager.h"
#include "challenge/challenge_ball_controller.h"
#include "challenge/challenge_game_controller.h"
#include "challenge/challenge_stair_movement.h"
#include "challenge/level_selection.h"
#include "gameplay/ball_bounce.h"
#include "scenes/challenge_scene.h"
#include "scenes/game.h"
#include "scenes/templates.h"
#include "core/settings_keys.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skystep_test {

// One mode's run, whatever its mode.
struct ModeRun {
  virtual ~ModeRun() = default;
  virtual game::Mode mode() const = 0;
  virtual int scene() const = 0;
  virtual bool live() const = 0;  // the mode's controller exists
  virtual int score() const = 0;
  virtual void setScore(int score) const = 0;
  virtual bool gameRunning() const = 0;
  virtual engine::GameObject* player() const = 0;
  virtual engine::GameObject* winnerStair() const = 0;
  virtual const std::vector<engine::GameObject*>& stairs() const = 0;
  virtual bool bouncing() const = 0;  // the ball's bounce component is enabled
  virtual float steeredX() const = 0; // the ball's sideways offset from the steering
  virtual game::StairLanes* lanes(engine::GameObject& stair) const = 0;
};

template <game::Mode M>
struct ModeRunOf : ModeRun {
  using Types = game::ModeTypes<M>;
  static typename Types::Controller& run() { return *Types::Controller::_instance; }
  game::Mode mode() const override { return M; }
  int scene() const override { return game::DefOf(M).sceneNumber; }
  bool live() const override { return Types::Controller::_instance != nullptr; }
  int score() const override { return run().currentScore; }
  void setScore(int score) const override { run().currentScore = score; }
  bool gameRunning() const override { return run().IsGameRunning; }
  engine::GameObject* player() const override { return run().player; }
  engine::GameObject* winnerStair() const override { return run().winnerStair; }
  const std::vector<engine::GameObject*>& stairs() const override { return run().stairContainer; }
  bool bouncing() const override {
    auto* bounce = run().player ? run().player->template GetComponent<typename Types::Bounce>() : nullptr;
    return bounce && bounce->enabled();
  }
  float steeredX() const override {
    return run().player->template GetComponent<typename Types::Bounce>()->temp_move_vector.x;
  }
  game::StairLanes* lanes(engine::GameObject& stair) const override {
    return stair.GetComponent<typename Types::Stair>();
  }
};

inline std::unique_ptr<ModeRun> RunOf(game::Mode m) {
  std::unique_ptr<ModeRun> run;
  game::ForEachChallengeMode([&]<game::Mode M>() {
    if (M == m) run = std::make_unique<ModeRunOf<M>>();
  });
  return run;
}

class ChallengeWorld {
 public:
  ChallengeWorld() {
    game::RegisterGame(engine);
    engine.random().Seed(1);
    engine.tweens().Seed(1);
    game::AdManager::CounterForShowngAds = 0;
    game::LevelSelection::gameTypeName.reset();
  }
  ~ChallengeWorld() { game::LevelSelection::gameTypeName.reset(); }

  // Loads the mode's scene as the level menu would: the level length stored, the key formed
  // (none when key is empty); two frames build the staircase and the ball.
  void open(game::Mode m, int levelLength, const std::string& key) {
    mode = RunOf(m);
    engine.settings().SetInt(game::keys::NumberOfStairs, levelLength);
    if (!key.empty()) game::LevelSelection::gameTypeName = key;
    host.Start(mode->scene());
    host.Step(2);
  }
  void play() { ASSERT_TRUE(host.Click(game::scenes::challenge_paths::PlayButton)); }

  // Scene data forcing a clear climb: no obstacles, and wherever a stair has a coin it has
  // it in the middle lane, under the ball that is never steered.
  void clearTrack() {
    engine.onFrameEnd = [this] {
      if (!mode || !mode->live()) return;
      for (engine::GameObject* stair : mode->stairs()) {
        game::StairLanes* lanes = mode->lanes(*stair);
        bool coin = false;
        for (engine::GameObject* c : lanes->coinCont) coin = coin || c->activeSelf();
        for (int lane = 0; lane < game::scenes::kLaneCount; ++lane) {
          lanes->obstacleCont[lane]->SetActive(false);
          lanes->coinCont[lane]->SetActive(coin && lane == game::scenes::kLaneCount / 2);
        }
      }
    };
  }

  bool active(const std::string& path) const {
    engine::GameObject* o = engine.FindByPath(path);
    return o && o->activeInHierarchy();
  }
  std::string text(const std::string& path) const {
    engine::GameObject* o = engine.FindByPath(path);
    auto* label = o ? o->GetComponent<engine::Label>() : nullptr;
    return label ? label->text() : "<no label at " + path + ">";
  }
  bool bannerShown() const { return active(game::scenes::challenge_paths::Result); }
  std::string banner() const { return text(game::scenes::challenge_paths::Banner); }

  HeadlessWorld world;
  engine::Engine& engine = world.engine;
  platform::headless::HeadlessHost& host = world.host;
  std::unique_ptr<ModeRun> mode;
};

}  // namespace skystep_test
