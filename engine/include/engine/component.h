// Components: behaviour attached to a scene object, driven by the frame loop's callbacks.
// The order in which the callbacks run is documented in docs/engine.md.
#pragma once

#include "engine/routine.h"

#include <cstdint>

namespace engine {

class Collider;
class Engine;
class GameObject;
class Transform;

class Component {
 public:
  // Which built-in component this is, so the engine's per-frame passes can find canvases,
  // rectangles, the pointer's targets and colliders without a dynamic_cast. Every other
  // component is Other.
  enum class Kind : std::uint8_t { Other, Canvas, RectTransform, Image, Button, SphereCollider, BoxCollider };

  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *object_; }
  Kind kind() const { return kind_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  // Enabling runs the enable handler at once when the object is active in the hierarchy;
  // disabling runs the disable handler and stops the per-frame calls (routines go on).
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // Whether this component's type overrides onBecameInvisible().
  bool hearsInvisible() const { return hearsInvisible_; }

  // Starts a timed routine owned by this component: it runs at once up to its first wait,
  // and stops when the object is deactivated or destroyed. Ignored (logged) when inactive.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

  // The name automation snapshots report for this component ("Label", "PlayerBall");
  // components without their own override fall back to the C++ type name.
  virtual const char* typeName() const { return "Component"; }

  // ---- callbacks, in the order of docs/engine.md ----
  virtual void onCreate() {}       // object first active in the hierarchy (even if disabled)
  virtual void onEnable() {}       // enabled and object active
  virtual void onStart() {}        // once, before the first per-frame call
  virtual void onUpdate() {}       // every frame
  virtual void onFixedStep() {}    // every physics step (0.02 s of scaled time)
  virtual void onDisable() {}      // disabled, or object deactivated
  virtual void onDestroy() {}      // object destroyed (only after onCreate ran)
  virtual void onContactBegin(Collider& /*other*/) {}  // a trigger contact starts
  virtual void onContactEnd(Collider& /*other*/) {}    // a trigger contact ends
  virtual void onBecameInvisible() {}  // renderer no longer seen by any camera
  virtual void onPointerDown() {}      // UI: pressed on this element
  virtual void onPointerUp() {}        // UI: released (to the element that got the press)

 protected:
  explicit Component(Kind kind) : kind_(kind) {}
  // Built-in components (renderers, colliders, UI elements...) have no per-frame callbacks:
  // the frame loop's passes never visit them, which keeps those passes short.
  struct NoFrames {};
  explicit Component(NoFrames, Kind kind = Kind::Other) : kind_(kind), frameCallbacks_(false) {}
  // Components that only shape how things look (a spin, a glint, a squash) and change
  // nothing anyone reads: their per-frame call is skipped where no frames are drawn
  // (Engine::drawsFrames), so a headless run does not pay for a look nobody sees.
  struct DrawOnly {};
  explicit Component(DrawOnly) : drawOnly_(true) {}
  bool hasObject() const { return object_ != nullptr; }
  // A component whose per-frame call has nothing to do for a while (a stair that does not
  // slide) leaves the frame pass until it resumes, rather than being called to return.
  void pauseUpdates(bool paused);
  // Built-in components register with their engine system here (the object is set).
  virtual void attached() {}
  virtual void detached() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class Lifecycle;
  GameObject* object_ = nullptr;
  Kind kind_ = Kind::Other;
  bool frameCallbacks_ = true;  // visited by the start, frame and physics-step passes
  bool drawOnly_ = false;       // its per-frame call matters only to drawn frames
  bool updates_ = true;         // its type overrides onUpdate (set by AddComponent)
  bool updatesPaused_ = false;  // onUpdate skipped until resumed (pauseUpdates)
  bool fixedSteps_ = true;      // its type overrides onFixedStep (set by AddComponent)
  bool enabled_ = true;
  bool created_ = false;     // onCreate ran
  bool enableRan_ = false;   // onEnable ran and onDisable has not yet
  bool started_ = false;     // onStart ran
  bool hearsInvisible_ = false;  // overrides onBecameInvisible (set by AddComponent)
  std::uint64_t createdFrame_ = 0;
};

}  // namespace engine
