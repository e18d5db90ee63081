// A pickup's moment: the "+N" label rises and fades over the time the rules show it, and a
// small ring of sparks bursts from the picked-up coin or diamond below it. The label's
// showing and hiding stay the rules'; this moves and fades only its drawing.
#pragma once

#include <engine/engine.h>
#include <engine/render.h>

#include <array>

namespace game {

struct PointPopDefinition {
  float seconds = 0.5f;                        // as long as the rules show the label
  float rise = 0.8f;                           // world units over that time
  engine::Vec3 sparkFrom{0.0f, -1.15f, 0.0f};  // the pickup, from the label
  float sparkReach = 0.9f;                     // world units
  float sparkSeconds = 0.35f;
  float sparkSize = 0.16f;
  engine::Color32 sparkColor{255, 240, 170, 230};
};

class PointPop : public engine::Component {
 public:
  static constexpr std::size_t kSparks = 6;
  // Only its drawing moves and fades: where no frames are drawn it has nothing to do.
  PointPop() : engine::Component(engine::Component::DrawOnly{}) {}
  PointPopDefinition def;
  std::array<engine::Decal*, kSparks> sparks{};
  const char* typeName() const override { return "PointPop"; }

 protected:
  void onEnable() override;
  void onUpdate() override;

 private:
  void draw();
  float age_ = 0.0f;
  engine::Color32 ink_{255, 255, 255, 255};
  std::string shown_;
};

// Adds the pop (its sparks and the component) to a point label's object.
void AddPointPop(engine::GameObject& label, const PointPopDefinition& def = {});

}  // namespace game
