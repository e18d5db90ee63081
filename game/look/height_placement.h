// Places a start screen's elements at shares of the screen's height. The ball waiting on its
// stair shows at a fixed share of the height on every screen shape (the camera keeps its
// vertical view), so elements placed by share keep clear of it on a 9:16 phone, a 9:20 one,
// a tablet and a landscape window alike. It moves where they are shown and touched (their
// screen shift), never their transforms.
#pragma once

#include <engine/engine.h>
#include <engine/ui.h>

#include <vector>

namespace game {

struct HeightPlace {
  engine::GameObject* element = nullptr;
  float share = 0.5f;  // of the canvas height, from the bottom: where the element's centre goes
};

class HeightPlacement : public engine::Component {
 public:
  std::vector<HeightPlace> places;
  const char* typeName() const override { return "HeightPlacement"; }

 protected:
  void onUpdate() override;
};

}  // namespace game
