/*
 * Implements the object tree: naming, activation, parenting, path lookup and component ownership.
 * Each object keeps its own active flag, while the engine maintains the combined state and runs
 * the handlers. Changes to names, tags or parents are reported to the engine.
 */
#include "engine/object.h"

#include "engine/engine.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
  name_ = std::move(name);
  engine_->HierarchyChanged();
}

void GameObject::setTag(std::string tag) {
  tag_ = std::move(tag);
  engine_->HierarchyChanged();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  // Must be set before the engine is called, because its activation walk skips objects whose own
  // flag is false.
  activeSelf_ = active;
  const bool parentActive = !parent_ || parent_->activeInHierarchy_;
  if (active && parentActive && !activeInHierarchy_) engine_->ObjectActivated(*this);
  if (!active && activeInHierarchy_) engine_->ObjectDeactivated(*this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
  if (parent == parent_) return;
  // Read before the links change, since the world position depends on the old parent.
  const Vec3 world = transform_.position();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  transform_.parentChanged();
  engine_->HierarchyChanged();
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPosition) transform_.setPosition(world);
}

// Walks views of the path, so a lookup allocates nothing (the bot and automation call it
// every frame).
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    const GameObject* next = nullptr;
    // The first live child with the name wins and there is no backtracking: for "a/b", if the
    // first "a" has no "b", a second "a" is not tried. Inactive children are found too.
    for (auto* ch : cur->children_)
      if (ch->name_ == part && !ch->destroyed_) {
        next = ch;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void GameObject::addComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner must be set and the component stored before ComponentAdded, which reads the owner
  // and, on an active object outside a build, runs onCreate and onEnable at once.
  raw->object_ = this;
  components_.push_back(std::move(c));
  engine_->ComponentAdded(*raw);
}

}  // namespace engine
