// The panels every run's scene shows over its staircase: the game-over screen and the quit
// popup, built alike in the main scene and the challenge scenes.
#pragma once

#include "core/game_options.h"
#include "core/mode.h"
#include "scenes/ui_builder.h"

#include <engine/engine.h>

namespace game::scenes {

struct GameOverUi {
  engine::GameObject* panel = nullptr;
  engine::GameObject* card = nullptr;
  engine::GameObject* bestIcon = nullptr;
  engine::Label* score = nullptr;
  engine::Label* best = nullptr;
  engine::Label* gems = nullptr;
  engine::Button* restart = nullptr;
  engine::Button* share = nullptr;
  engine::Button* soundOn = nullptr;
  engine::Button* soundOff = nullptr;
};

struct QuitPopupUi {
  engine::GameObject* panel = nullptr;
  engine::Button* yes = nullptr;
  engine::Button* no = nullptr;
  engine::Button* close = nullptr;
};

// Both start inactive, as children of the canvas ("GameOver", "QuitPopup").
GameOverUi BuildGameOverPanel(engine::Engine& e, engine::GameObject& canvas, ui::AddFeedback pop);
QuitPopupUi BuildQuitPopup(engine::Engine& e, engine::GameObject& canvas, ui::AddFeedback pop);

// Puts the mode's game-over screen on the panel, wired to its labels and buttons.
template <Mode M>
void AttachGameOverScreen(const GameOverUi& over, const GameOptions& options);
// The endless game-over screen's entrance: the card sliding in, the "NEW BEST" tag and burst.
// The best score stored when the scene is built is the one a new best must beat.
void AttachGameOverLook(engine::Engine& e, const GameOverUi& over);

}  // namespace game::scenes
