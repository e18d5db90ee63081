// The game-over screen's entrance: the card slides up into place, and when the run beat the
// best score stored before it, a "NEW BEST" tag pops in over the card and a small burst of
// stars goes off round the best score. It moves and fades drawings only; it reads the stored
// best and writes nothing.
#pragma once

#include <engine/engine.h>
#include <engine/ui.h>

namespace game {

struct GameOverLookDefinition {
  float slideFrom = -900.0f;     // canvas pixels below its place
  float slideSeconds = 0.35f;    // unscaled
  float tagSeconds = 0.3f;       // the tag's pop
  float tagSize = 64.0f;         // canvas pixels
  float burstSeconds = 0.7f;
  float burstFrom = 40.0f, burstTo = 220.0f;  // the stars' font size, canvas pixels
};

class GameOverLook : public engine::Component {
 public:
  GameOverLookDefinition def;
  engine::RectTransform* card = nullptr;
  engine::Label* tag = nullptr;    // "NEW BEST", shown only after a new best
  engine::Label* burst = nullptr;  // the stars
  const char* typeName() const override { return "GameOverLook"; }
  bool newBest() const { return newBest_; }
  // Notes the best score stored now. The panel first becomes active when the run is over,
  // after the rules stored the new best, so its scene notes it when it is built, before
  // the run (every run builds the scene afresh).
  void NoteBestBefore(const engine::Settings& store);

 protected:
  void onEnable() override;
  void onUpdate() override;

 private:
  void draw();
  bool hadBest_ = false;
  int bestBefore_ = 0;
  bool newBest_ = false;
  float age_ = 0.0f;
};

}  // namespace game
