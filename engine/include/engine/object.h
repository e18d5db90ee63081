// Scene objects: a name, a tag, an active flag, a place in the hierarchy, a transform and
// the components that give it behaviour. Objects are owned by the Engine.
#pragma once

#include "engine/component.h"
#include "engine/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// Which per-frame calls a component type overrides, asked from a class derived from it,
// where its protected overrides can be named (never instantiated).
template <class T>
struct FrameCallsOf : T {
  static constexpr bool update() { return !std::is_same_v<decltype(&FrameCallsOf::onUpdate), void (Component::*)()>; }
  static constexpr bool fixedStep() {
    return !std::is_same_v<decltype(&FrameCallsOf::onFixedStep), void (Component::*)()>;
  }
};

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation runs creation handlers (first time) then enable handlers over the subtree;
  // deactivation runs disable handlers and stops the subtree's routines.
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  void SetParent(GameObject* parent, bool keepWorldPosition = false);
  // Finds a descendant by a path of names separated by '/' ("Panel/PlayButton").
  GameObject* Find(std::string_view path) const;
  // "Root/Child/Grandchild".
  std::string path() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return *engine_; }
  bool destroyed() const { return destroyed_; }
  bool pendingDestroy() const { return pendingDestroy_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    // The visibility pass tests only renderers whose object has a listener. A type that
    // overrides the handler (itself or through a base) names it in its own class; an
    // override made private fails to compile here rather than going unheard.
    c->hearsInvisible_ = !std::is_same_v<decltype(&T::onBecameInvisible), void (Component::*)()>;
    // Likewise the frame and physics-step passes visit only the types that have such a call.
    c->updates_ = FrameCallsOf<T>::update();
    c->fixedSteps_ = FrameCallsOf<T>::fixedStep();
    addComponent(std::move(c));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // On this object or the nearest parent that has one.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // On this object or a descendant, depth first; inactive descendants only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && parent_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_) {
      if (!includeInactive && !ch->activeSelf_) continue;
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
    if (!includeInactive && !activeSelf_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Lifecycle;
  void addComponent(std::unique_ptr<Component> c);

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // becomes true when the engine first activates it
  bool destroyed_ = false;
  bool pendingDestroy_ = false;
  bool surviveLoads_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
