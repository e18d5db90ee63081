// The score bumps when it changes: a quick scale up and back, so a point reads at a glance.
// It grows the label's font only: the label's place, scale and text stay as they are.
#pragma once

#include <engine/engine.h>
#include <engine/ui.h>

#include <string>

namespace game {

class ScorePop : public engine::Component {
 public:
  ScorePop() : engine::Component(engine::Component::DrawOnly{}) {}
  float seconds = 0.18f;  // unscaled: the bump keeps its pace at any game speed
  float bump = 0.28f;     // extra scale at the start
  const char* typeName() const override { return "ScorePop"; }

 protected:
  void onEnable() override;
  void onUpdate() override;

 private:
  engine::Label* label();
  engine::Label* label_ = nullptr;
  std::string last_;
  float age_ = 1e9f;
  float baseSize_ = 0.0f;  // the font size the scene gave the label
};

}  // namespace game
