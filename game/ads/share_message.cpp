#include "ads/share_message.h"

namespace game {

std::string InvitationText(const std::string& storeLink) { return "Android:-  " + storeLink; }

std::string BestScoreText(int bestScore, const std::string& storeLink) {
  return "Hurray!! My Best Score is " + std::to_string(bestScore) + "\nDownlaod Game from here:-  " + storeLink;
}

std::string DailyClimbText(const std::string& date, int score, const std::string& storeLink) {
  return "My Skystep daily climb " + date + ": " + std::to_string(score) + ". Can you beat it? " + storeLink;
}

engine::ShareSheet::Request MakeShareRequest(engine::Engine& e, const std::string& text) {
  if (engine::ShareSheet* sheet = e.share()) return sheet->Create(text);
  return engine::ShareSheet::Request{text};
}

void OpenShareSheet(engine::Engine& e, const engine::ShareSheet::Request& request) {
  if (engine::ShareSheet* sheet = e.share()) sheet->Open(request);
}

}  // namespace game
