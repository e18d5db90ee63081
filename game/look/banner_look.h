// How a challenge's end banner reads: a win is warm (a golden card, an amber dim, a burst of
// stars and the level's crown popping in above the card), a failure calm and cool (a slate
// card under a deeper dim, no burst). It tells them apart by the banner's text, which the
// rules set, and recolours and adds drawings only: the texts, the timing and the return to
// the level menu are the winner screen's.
#pragma once

#include "core/palette.h"

#include <engine/engine.h>
#include <engine/ui.h>

#include <string>

namespace game {

struct BannerStyle {
  engine::Color32 dim, card, ink, outline;
};

struct BannerLookDefinition {
  // The dims stay light, so the run's score above the card still reads through them.
  BannerStyle won{{255, 160, 40, 70}, {255, 206, 72, 255}, {150, 34, 20, 255}, {255, 244, 214, 255}};
  BannerStyle failed{palette::ResultDim, {52, 62, 96, 255}, {222, 230, 246, 255}, {0, 0, 0, 0}};
  float crownDelay = 0.15f;    // unscaled seconds after the banner shows
  float crownSeconds = 0.35f;  // its pop
  float crownSize = 260.0f;    // canvas pixels
  float crownAbove = 215.0f;   // its centre above the banner's: on the card's top edge
  int stars = 14;
  float burstSeconds = 0.9f;
  float burstFrom = 120.0f, burstTo = 640.0f;  // canvas pixels from the centre
  float starSize = 86.0f;
};

class BannerLook : public engine::Component {
 public:
  BannerLook() : engine::Component(engine::Component::DrawOnly{}) {}
  BannerLookDefinition def;
  engine::Image* dim = nullptr;
  engine::Image* card = nullptr;
  engine::Label* banner = nullptr;
  engine::UiShapes* shapes = nullptr;  // on the banner: the crown and the burst
  std::string wonText;                 // the text a win shows
  const char* typeName() const override { return "BannerLook"; }

 protected:
  void onEnable() override;
  void onUpdate() override;

 private:
  void draw();
  float age_ = 0.0f;
};

// Adds the look to a result panel: its own image is the dim.
void AddBannerLook(engine::GameObject& result, engine::Image& card, engine::Label& banner, const std::string& wonText);

}  // namespace game
