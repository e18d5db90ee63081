// A pickup's moment: the "+N" label pops in bold and opaque at the pickup, with a dark ink
// copy behind it so it reads on the stairs and on both skies, then rises and fades over the
// time the rules show it; a ring of bright sparks bursts from the picked-up coin or diamond
// below it. The label's showing and hiding stay the rules'; this moves, sizes and fades
// only its drawing.
#pragma once

#include <engine/engine.h>
#include <engine/render.h>

#include <array>

namespace game {

struct PointPopDefinition {
  float seconds = 0.5f;                        // as long as the rules show the label
  float rise = 0.8f;                           // world units over that time
  float opaqueFor = 0.6f;                      // of that time, before the label starts to fade
  float popFrom = 1.5f;                        // the label's size at the pickup, of its own
  float popSeconds = 0.12f;
  engine::Color32 labelColor{255, 214, 60, 255};  // warm gold
  engine::Color32 inkColor{52, 40, 110, 255};     // the copy behind it
  engine::Vec3 inkOffset{0.05f, -0.06f, 0.05f};   // world units, down and behind the label
  engine::Vec3 sparkFrom{0.0f, -1.15f, 0.0f};  // the pickup, from the label
  float sparkReach = 1.2f;                     // world units
  float sparkSeconds = 0.4f;
  float sparkSize = 0.3f;
  // Saturated, so they read on the pale day sky and the dark night sky alike.
  std::array<engine::Color32, 2> sparkColors{{{255, 128, 0, 255}, {255, 56, 140, 255}}};
};

class PointPop : public engine::Component {
 public:
  static constexpr std::size_t kSparks = 8;
  // Only its drawing moves and fades: where no frames are drawn it has nothing to do.
  PointPop() : engine::Component(engine::Component::DrawOnly{}) {}
  PointPopDefinition def;
  // Made only where frames are drawn (null otherwise).
  std::array<engine::Decal*, kSparks> sparks{};
  engine::TextMesh* ink = nullptr;  // the dark copy behind the label
  const char* typeName() const override { return "PointPop"; }

 protected:
  void onEnable() override;
  void onUpdate() override;

 private:
  friend void AddPointPop(engine::GameObject& label, const PointPopDefinition& def);
  void addDrawing(float labelSize);  // the ink (of the label's size) and the sparks
  void draw();
  float age_ = 0.0f;
  float size_ = 0.0f;  // the label's own character size
  std::string shown_;
};

// Adds the pop (its sparks and the component) to a point label's object.
void AddPointPop(engine::GameObject& label, const PointPopDefinition& def = {});

}  // namespace game
