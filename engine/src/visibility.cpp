#include "visibility.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render.h"

#include <array>
#include <vector>

namespace engine {

namespace {

// A camera's six frustum planes, built once per pass rather than once per renderer. The
// planes and the box test are those of Camera::SeesBounds, so the answers are the same.
struct Frustum {
  const Camera* camera = nullptr;
  std::array<Vec4, 6> planes;  // left unset until built: a pass zeroes no unused slots

  Frustum() = default;
  Frustum(const Camera& c, float aspect) : camera(&c) {
    const Mat4 pv = c.projectionMatrix(aspect) * c.viewMatrix();
    const glm::mat4 rows = glm::transpose(pv);
    planes = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
              rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
  }
  bool Sees(const Bounds& b) const {
    for (const Vec4& p : planes) {
      const Vec3 n(p);
      const Vec3 furthest(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y, n.z >= 0 ? b.max.z : b.min.z);
      if (glm::dot(n, furthest) + p.w < 0.0f) return false;
    }
    return true;
  }
};

// The frusta of the enabled, active cameras; a scene rarely has more than a few, so they sit
// on the stack and the pass allocates nothing in the usual case.
class Frusta {
 public:
  void Add(const Camera& c, float aspect) {
    if (count_ < inline_.size()) {
      inline_[count_++] = Frustum(c, aspect);
    } else {
      more_.emplace_back(c, aspect);
    }
  }
  // Recomputes every frustum from its camera (a handler may have moved one).
  void Refresh(float aspect) {
    for (std::size_t i = 0; i < count_; ++i) inline_[i] = Frustum(*inline_[i].camera, aspect);
    for (Frustum& f : more_) f = Frustum(*f.camera, aspect);
  }
  bool empty() const { return count_ == 0; }
  bool AnySees(const Bounds& b) const {
    for (std::size_t i = 0; i < count_; ++i)
      if (inline_[i].Sees(b)) return true;
    for (const Frustum& f : more_)
      if (f.Sees(b)) return true;
    return false;
  }

 private:
  std::array<Frustum, 4> inline_;
  std::size_t count_ = 0;
  std::vector<Frustum> more_;
};

}  // namespace

namespace {
bool hasListener(const GameObject& obj) {
  for (const auto& c : obj.components())
    if (c->hearsInvisible()) return true;
  return false;
}
}  // namespace

// Only objects that listen use the answer, so only their renderers are tested: a scene of a
// few hundred renderers usually has one listener (the ball).
void Visibility::Refresh(Engine& engine) {
  if (!engine.watchedStale_) return;
  engine.watchedStale_ = false;
  engine.watchedRenderers_.clear();
  for (MeshRenderer* r : engine.renderers_)
    if (hasListener(r->gameObject())) engine.watchedRenderers_.push_back(r);
}

void Visibility::Run(Engine& engine) {
  Refresh(engine);
  if (engine.watchedRenderers_.empty()) return;
  const int w = engine.input().ScreenWidth(), h = engine.input().ScreenHeight();
  const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
  // Built when first needed: on a frame whose listeners are all switched off (the menus, the
  // game-over screen) no camera's planes are. Nothing but the handlers below changes a camera
  // during the pass, and they run only once the planes are built, so the cameras taken are
  // those of the pass's start, as if built there.
  Frusta frusta;
  bool built = false;
  auto build = [&] {
    if (built) return;
    for (const Camera* c : engine.cameras_)
      if (c->enabled() && c->gameObject().activeInHierarchy()) frusta.Add(*c, aspect);
    built = true;
  };

  // Handlers may create renderers or listeners: the list is only rebuilt before the next
  // pass, which tests them.
  const std::vector<MeshRenderer*>& watched = engine.watchedRenderers_;
  const std::size_t n = watched.size();
  for (std::size_t i = 0; i < n; ++i) {
    MeshRenderer* r = watched[i];
    bool seen = false;
    if (r->enabled() && r->gameObject().activeInHierarchy()) {
      build();
      seen = !frusta.empty() && frusta.AnySees(r->worldBounds());
    }
    const bool lost = r->visible_ && !seen;
    r->visible_ = seen;
    if (!lost) continue;
    build();
    // Every component of the object hears it, even when the object is inactive.
    auto& comps = r->gameObject().components();
    for (std::size_t k = 0; k < comps.size(); ++k) comps[k]->onBecameInvisible();
    frusta.Refresh(aspect);  // the handlers may have moved a camera; later tests see it moved
  }
}

}  // namespace engine
