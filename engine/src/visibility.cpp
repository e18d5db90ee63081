#include "visibility.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render.h"

#include <vector>

namespace engine {

void Visibility::Run(Engine& engine) {
  const int w = engine.input().ScreenWidth(), h = engine.input().ScreenHeight();
  const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
  std::vector<const Camera*> cameras;
  for (const Camera* c : engine.cameras_)
    if (c->enabled() && c->gameObject().activeInHierarchy()) cameras.push_back(c);

  // Index loop: a handler may create objects with renderers (appended, tested next frame).
  const std::size_t n = engine.renderers_.size();
  for (std::size_t i = 0; i < n && i < engine.renderers_.size(); ++i) {
    MeshRenderer* r = engine.renderers_[i];
    bool seen = false;
    if (r->enabled() && r->gameObject().activeInHierarchy()) {
      const Bounds b = r->worldBounds();
      for (const Camera* c : cameras)
        if (c->SeesBounds(b, aspect)) {
          seen = true;
          break;
        }
    }
    const bool lost = r->visible_ && !seen;
    r->visible_ = seen;
    if (!lost) continue;
    // Every component of the object hears it, even when the object is inactive.
    auto& comps = r->gameObject().components();
    for (std::size_t k = 0; k < comps.size(); ++k) comps[k]->onBecameInvisible();
  }
}

}  // namespace engine
