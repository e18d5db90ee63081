#include "page_state.h"

#include "autoplay/level_outcome.h"
#include "gameplay/game_controller.h"
#include "core/scene_index.h"

namespace app {

namespace {

bool Shown(engine::Engine& e, const char* path) {
  const engine::GameObject* o = e.FindByPath(path);
  return o && o->activeInHierarchy();
}

}  // namespace

bool RunInPlay(engine::Engine& e) {
  if (e.activeSceneIndex() == game::scenes::kMainScene) {
    const auto* run = game::GameController::_instance;
    return run && !run->IsGameRunning && !(run->gameOverScr && run->gameOverScr->activeInHierarchy());
  }
  if (game::autoplay::ShownOutcome()) return false;
  for (const auto& o : e.objects())
    if (!o->parent() && !o->destroyed() && o->name() == "Ball" && o->activeInHierarchy()) return true;
  return false;
}

bool MenuShown(engine::Engine& e) {
  return e.activeSceneIndex() == game::scenes::kMainScene && Shown(e, "Canvas/StartScreen") && !RunInPlay(e);
}

}  // namespace app
