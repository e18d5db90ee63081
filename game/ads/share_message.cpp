#include "ads/share_message.h"

namespace game {

std::string InvitationText(const std::string& storeLink) { return "Android:-  " + storeLink; }

std::string BestScoreText(int bestScore, const std::string& storeLink) {
  return "Hurray!! My Best Score is " + std::to_string(bestScore) + "\nDownlaod Game from here:-  " + storeLink;
}

engine::ShareSheet::Request MakeShareRequest(engine::Engine& e, const std::string& text) {
  if (engine::ShareSheet* sheet = e.share()) return sheet->Create(text);
  return engine::ShareSheet::Request{text};
}

void OpenShareSheet(engine::Engine& e, const engine::ShareSheet::Request& request) {
  if (engine::ShareSheet* sheet = e.share()) sheet->Open(request);
}

}  // namespace game
