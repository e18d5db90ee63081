// The texts players share from the menu (an invitation) and the game-over screen (their
// best score). The wording is what players have always sent, typo and double spaces
// included: keep it byte for byte.
#pragma once

#include <engine/engine.h>

#include <string>

namespace game {

// "Android:-  " then the store link (the launch option `GameOptions::storeLink`).
std::string InvitationText(const std::string& storeLink);

// "Hurray!! My Best Score is <best>\nDownlaod Game from here:-  " then the store link.
std::string BestScoreText(int bestScore, const std::string& storeLink);

// "My Skystep daily climb <date>: <score>. Can you beat it? " then the store link.
std::string DailyClimbText(const std::string& date, int score, const std::string& storeLink);

// A request for the platform's share sheet; a plain one when the platform has none (its
// opening is then dropped anyway).
engine::ShareSheet::Request MakeShareRequest(engine::Engine& e, const std::string& text);

// Opens the share sheet with the request; nothing when the platform has none.
void OpenShareSheet(engine::Engine& e, const engine::ShareSheet::Request& request);

}  // namespace game
