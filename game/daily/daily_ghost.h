// The ghost of the day's best run: a translucent ball where that run was at the same moment
// of its climb, fading when it falls far behind, and "+N" over the player's ball once the
// player's score passes the ghost's. Presentation only: it draws a decal and a label, moves
// no object, and has no per-frame work where no frames are drawn.
#pragma once

#include "daily/daily_climb.h"

#include <engine/engine.h>
#include <engine/render.h>

namespace game {

struct DailyGhostDefinition {
  float radius = 0.5f;                          // the drawn ball, world units
  engine::Color32 color{200, 235, 255, 110};    // the ghost at its clearest
  float fadeFrom = 6.0f;                        // world units behind the player (along the climb): fading starts
  float fadeTo = 24.0f;                         // and ends
  engine::Color32 leadColor{255, 255, 255, 230};
  engine::Vec3 leadOffset{0.0f, 1.3f, 0.0f};    // the "+N" above the player's ball
};

class DailyGhost : public engine::Component {
 public:
  DailyGhost() : engine::Component(engine::Component::DrawOnly{}) {}
  DailyGhostDefinition def;
  const DailyClimb* climb = nullptr;
  engine::Decal* ball = nullptr;
  engine::TextMesh* lead = nullptr;

  // The ghost's alpha for a ghost `behind` world units behind the player along z.
  std::uint8_t AlphaBehind(float behind) const;
  // Places the ghost for this moment: the player's ball and score, and the run's seconds.
  void Show(engine::Vec3 player, int score, double seconds);

  const char* typeName() const override { return "DailyGhost"; }

 protected:
  void onUpdate() override;

 private:
  void hide();
};

// Adds the ghost (its decal, its label and the component) to the daily run's object.
DailyGhost& AddDailyGhost(engine::GameObject& obj, const DailyClimb& climb);

}  // namespace game
