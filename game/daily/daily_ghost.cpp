#include "daily/daily_ghost.h"

#include "gameplay/game_controller.h"

#include <algorithm>
#include <cmath>

namespace game {

std::uint8_t DailyGhost::AlphaBehind(float behind) const {
  const float t = std::clamp((behind - def.fadeFrom) / (def.fadeTo - def.fadeFrom), 0.0f, 1.0f);
  return static_cast<std::uint8_t>(std::lround(def.color.a * (1.0f - t)));
}

void DailyGhost::hide() {
  if (ball) ball->color.a = 0;
  if (lead) lead->text.clear();
}

void DailyGhost::Show(engine::Vec3 player, int score, double seconds) {
  const auto moment = climb && climb->ghost ? climb->ghost->At(seconds) : std::nullopt;
  if (!moment) return hide();
  if (ball) {
    ball->color = def.color;
    ball->color.a = AlphaBehind(player.z - moment->position.z);
    const float size = def.radius * 2.0f;
    ball->placement = glm::scale(glm::translate(engine::Mat4(1.0f), moment->position), engine::Vec3(size));
  }
  if (lead) {
    const int ahead = score - moment->score;
    lead->text = ahead > 0 ? "+" + std::to_string(ahead) : std::string();
    lead->drawOffset = player + def.leadOffset - transform().position();
  }
}

void DailyGhost::onUpdate() {
  auto* run = GameController::_instance;
  if (!climb || !climb->running() || !run || !run->player) return hide();
  Show(run->player->transform().position(), run->currentScore, climb->runSeconds());
}

DailyGhost& AddDailyGhost(engine::GameObject& obj, const DailyClimb& climb) {
  auto& ghost = obj.AddComponent<DailyGhost>();
  ghost.climb = &climb;
  ghost.ball = &obj.AddComponent<engine::Decal>(engine::Shape::Sphere);
  ghost.ball->unlit = false;
  ghost.lead = &obj.AddComponent<engine::TextMesh>(std::string(), ghost.def.leadColor, 0.45f);
  return ghost;
}

}  // namespace game
