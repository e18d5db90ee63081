#include "engine/tween.h"

#include "engine/object.h"
#include "shake_chain.h"

#include <algorithm>
#include <cmath>

namespace engine {

struct Tweens::Tween {
  enum class Kind { MoveZ, Move, Rotate, Scale, ShakePosition, ShakeScale };

  Kind kind = Kind::Move;
  GameObject* obj = nullptr;
  float duration = 0.0f;  // scaled seconds
  Ease ease = Ease::Default;
  Vec3 target{0.0f};  // MoveZ: z only; shakes: unused (they end at their start)
  bool snapping = false;
  std::function<void()> onComplete;  // MoveZ only
  std::vector<Vec3> shakeTargets;    // shakes: the chain's targets, as offsets

  TweenId id = 0;
  double elapsed = 0.0;  // scaled seconds
  // The start value is read at the first update rather than at creation, so a tween picks
  // up what the frame's callbacks and the tweens before it left (a release after a press).
  bool started = false;
  bool dead = false;     // finished or killed; removed at the end of the next update
  Vec3 start{0.0f};
};

namespace {

using Kind = Tweens::Tween::Kind;

Vec3 snap(const Vec3& v) { return Vec3(std::round(v.x), std::round(v.y), std::round(v.z)); }

// The value the tween drives, as it stands now.
Vec3 read(const Tweens::Tween& t) {
  const Transform& tr = t.obj->transform();
  switch (t.kind) {
    case Kind::MoveZ:
    case Kind::Move: return tr.position();
    case Kind::Rotate: return tr.localEulerAngles();
    case Kind::Scale:
    case Kind::ShakeScale: return tr.localScale();
    case Kind::ShakePosition: return tr.localPosition();
  }
  return Vec3(0.0f);
}

void write(Tweens::Tween& t, const Vec3& value) {
  Transform& tr = t.obj->transform();
  switch (t.kind) {
    case Kind::MoveZ: {
      // Only z is driven: x and y keep whatever others gave them this frame.
      Vec3 p = tr.position();
      p.z = value.z;
      tr.setPosition(p);
      return;
    }
    case Kind::Move: tr.setPosition(value); return;
    case Kind::Rotate: tr.setLocalEulerAngles(value); return;
    case Kind::Scale:
    case Kind::ShakeScale: tr.setLocalScale(value); return;
    case Kind::ShakePosition: tr.setLocalPosition(value); return;
  }
}

// The value at progress p (0..1, before easing); the last update uses finalValue instead.
Vec3 valueAt(const Tweens::Tween& t, float p) {
  if (t.kind == Kind::ShakePosition || t.kind == Kind::ShakeScale) return t.start + ShakeOffsetAt(t.shakeTargets, p);
  Vec3 delta = t.target - t.start;
  // Each Euler angle turns the shortest way round: 350 to 10 is +20, not -340.
  if (t.kind == Kind::Rotate)
    for (int i = 0; i < 3; ++i) delta[i] = wrapDegrees(delta[i]);
  return t.start + delta * Evaluate(t.ease, p);
}

Vec3 finalValue(const Tweens::Tween& t) {
  return t.kind == Kind::ShakePosition || t.kind == Kind::ShakeScale ? t.start : t.target;
}

// Advances one tween by dt; true when it has arrived.
bool advance(Tweens::Tween& t, float dt) {
  if (!t.started) {
    t.start = read(t);
    t.started = true;
  }
  t.elapsed += dt;
  const bool done = t.elapsed >= t.duration;
  Vec3 v = done ? finalValue(t) : valueAt(t, static_cast<float>(t.elapsed / t.duration));
  if (t.snapping) v = snap(v);
  write(t, v);
  return done;
}

std::unique_ptr<Tweens::Tween> make(Kind kind, GameObject& obj, const Vec3& target, float duration, Ease ease) {
  auto t = std::make_unique<Tweens::Tween>();
  t->kind = kind;
  t->obj = &obj;
  t->duration = duration;
  t->target = target;
  t->ease = ease;
  return t;
}

}  // namespace

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

TweenId Tweens::add(std::unique_ptr<Tween> t) {
  t->id = nextId_++;
  tweens_.push_back(std::move(t));
  return tweens_.back()->id;
}

TweenId Tweens::MoveZ(GameObject& obj, float z, float duration, std::function<void()> onComplete, Ease ease,
                      bool snapping) {
  auto t = make(Kind::MoveZ, obj, Vec3(0.0f, 0.0f, z), duration, ease);
  t->onComplete = std::move(onComplete);
  t->snapping = snapping;
  return add(std::move(t));
}

TweenId Tweens::MoveTo(GameObject& obj, const Vec3& target, float duration, Ease ease) {
  for (auto& t : tweens_) {
    if (t->dead || t->obj != &obj || t->kind != Kind::Move) continue;
    if (t->target == target && t->duration == duration && t->ease == ease) return t->id;
    t->dead = true;  // a different move replaces the running one, from where it got to
  }
  return add(make(Kind::Move, obj, target, duration, ease));
}

TweenId Tweens::RotateTo(GameObject& obj, const Vec3& targetDegrees, float duration, Ease ease) {
  return add(make(Kind::Rotate, obj, targetDegrees, duration, ease));
}

TweenId Tweens::ScaleTo(GameObject& obj, const Vec3& target, float duration, Ease ease) {
  return add(make(Kind::Scale, obj, target, duration, ease));
}

TweenId Tweens::ShakePosition(GameObject& obj, const ShakeParams& p) {
  auto t = make(Kind::ShakePosition, obj, Vec3(0.0f), p.duration, Ease::Linear);
  t->snapping = p.snapping;
  t->shakeTargets = ShakeTargets(random_, p);
  return add(std::move(t));
}

TweenId Tweens::ShakeScale(GameObject& obj, const ShakeParams& p) {
  auto t = make(Kind::ShakeScale, obj, Vec3(0.0f), p.duration, Ease::Linear);
  t->snapping = p.snapping;
  t->shakeTargets = ShakeTargets(random_, p);
  return add(std::move(t));
}

void Tweens::Kill(TweenId id) {
  for (auto& t : tweens_)
    if (t->id == id) t->dead = true;
}

bool Tweens::IsRunning(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [id](const auto& t) { return t->id == id && !t->dead; });
}

std::size_t Tweens::count() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead; }));
}

void Tweens::Update(float scaledDt) {
  // Callbacks may add tweens (they start with the next update) or kill any tween, so walk by
  // index over the tweens that existed when the update began and only mark, never erase.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Tween& t = *tweens_[i];
    if (t.dead || !advance(t, scaledDt)) continue;
    t.dead = true;
    if (auto done = std::move(t.onComplete)) done();
  }
  std::erase_if(tweens_, [](const auto& t) { return t->dead; });
}

void Tweens::ObjectDestroyed(GameObject& obj) {
  // Marked only, like Kill, so a call from a completion callback cannot upset the update's walk.
  for (auto& t : tweens_)
    if (t->obj == &obj) t->dead = true;
}

}  // namespace engine
