#include "ads/share_message.h"

#include "core/launch_options.h"

namespace game {

std::string StoreLink(const engine::Engine& e) { return e.option(options::StoreLink, options::DefaultStoreLink); }

std::string InvitationText(const engine::Engine& e) { return "Android:-  " + StoreLink(e); }

std::string BestScoreText(const engine::Engine& e, int bestScore) {
  return "Hurray!! My Best Score is " + std::to_string(bestScore) + "\nDownlaod Game from here:-  " + StoreLink(e);
}

std::string DailyClimbText(const engine::Engine& e, const std::string& date, int score) {
  return "My Skystep daily climb " + date + ": " + std::to_string(score) + ". Can you beat it? " + StoreLink(e);
}

engine::ShareSheet::Request MakeShareRequest(engine::Engine& e, const std::string& text) {
  if (engine::ShareSheet* sheet = e.share()) return sheet->Create(text);
  return engine::ShareSheet::Request{text};
}

void OpenShareSheet(engine::Engine& e, const engine::ShareSheet::Request& request) {
  if (engine::ShareSheet* sheet = e.share()) sheet->Open(request);
}

}  // namespace game
