// A surface's look: colour, main texture (by name) and whether light shades it. Renderers
// share one by default; an asset material is shared by every renderer that points at it,
// so a change to it shows on all of them at once.
#pragma once

#include "engine/math.h"

#include <string>

namespace engine {

struct Material {
  Color32 color{255, 255, 255, 255};
  std::string mainTexture;  // texture name, empty for none
  bool unlit = false;
};

}  // namespace engine
