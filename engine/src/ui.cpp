// The UI toolkit: canvas fitting, anchored layout, screen rectangles, hit testing and
// pointer routing (press, release, click).
#include "engine/ui.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "ordered_visit.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// The first component of the given built-in kind, found by its tag: these lookups run for
// every element every frame, where a dynamic_cast per component is the main cost.
template <class T>
T* builtIn(const GameObject& obj, Component::Kind kind) {
  for (const auto& c : obj.components())
    if (c->kind() == kind) return static_cast<T*>(c.get());
  return nullptr;
}
bool isCanvas(const GameObject& obj) { return builtIn<Canvas>(obj, Component::Kind::Canvas) != nullptr; }

// Pre-order walk of an active subtree; a nested canvas is skipped (it is drawn as its own root).
template <class Fn>
void visitActive(GameObject& obj, Fn& fn) {
  if (!obj.activeInHierarchy()) return;
  fn(obj);
  for (GameObject* child : obj.children())
    if (!isCanvas(*child)) visitActive(*child, fn);
}

// Every active element in draw order: canvases by sort order, then depth first.
template <class Fn>
void visitDrawn(const std::vector<Canvas*>& canvases, Fn fn) {
  VisitByKey(canvases, [](const Canvas& c) { return c.sortOrder; }, [&](Canvas& c) {
    if (c.enabled()) visitActive(c.gameObject(), fn);
  });
}

// Asked of every element under the pointer's walk: found by kind, not by dynamic_cast.
bool isRaycastTarget(const GameObject& obj) {
  if (const auto* button = builtIn<const Button>(obj, Component::Kind::Button); button && button->enabled()) return true;
  const auto* image = builtIn<const Image>(obj, Component::Kind::Image);
  return image && image->enabled() && image->raycastTarget;
}

// Half-open on the far edges, so neighbouring rectangles never both contain a point.
bool contains(const Vec4& rect, Vec2 p) {
  return p.x >= rect.x && p.x < rect.x + rect.z && p.y >= rect.y && p.y < rect.y + rect.w;
}

// The object that takes a press on hit: the nearest button at or above it within its
// canvas, else the hit object itself.
GameObject* receiverOf(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent()) {
    if (o->GetComponent<Button>()) return o;
    if (isCanvas(*o)) break;
  }
  return hit;
}

// Calls fn on each enabled component; indexed because a handler may add components.
template <class Fn>
void forEachEnabled(GameObject& obj, Fn fn) {
  const auto& components = obj.components();
  for (std::size_t i = 0; i < components.size(); ++i)
    if (components[i]->enabled()) fn(*components[i]);
}

}  // namespace

void Canvas::attached() { engine().ui().Register(this); }
void RectTransform::relayout() {
  if (hasObject()) engine().ui().Invalidate();
}
void Canvas::detached() { engine().ui().Unregister(this); }

void Button::Click() {
  // A handler may remove listeners, load a scene or destroy this button: run a copy.
  const std::vector<Handler> handlers = handlers_;
  for (const Handler& h : handlers)
    if (h) h();
}

void Ui::Register(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
  stale_ = true;
}

void Ui::Unregister(Canvas* c) {
  std::erase(canvases_, c);
  stale_ = true;
}

namespace {
const GameObject& rootOf(const GameObject& obj) {
  const GameObject* o = &obj;
  while (o->parent()) o = o->parent();
  return *o;
}
}  // namespace

// Sharing no root with any canvas, the object is neither inside a canvas's tree nor above
// one, so no element's rectangle or draw order depends on it.
void Ui::ActivityChanged(const GameObject& obj) {
  if (stale_) return;
  const GameObject& root = rootOf(obj);
  for (const Canvas* c : canvases_)
    if (&rootOf(c->gameObject()) == &root) {
      stale_ = true;
      return;
    }
}

void Ui::ObjectGone(GameObject& obj) {
  stale_ = true;
  if (pressed_ == &obj) pressed_ = nullptr;
}

bool Ui::current(int screenW, int screenH) const {
  if (stale_ || screenW != screenW_ || screenH != screenH_) return false;
  for (const Canvas* c : canvases_)
    if (!(c->laidOut_ == Canvas::LaidOut{c->referenceResolution, c->sortOrder, c->enabled()})) return false;
  return true;
}

void Ui::Layout(int screenW, int screenH) {
  if (screenW <= 0 || screenH <= 0) return;  // a minimised window keeps the last layout
  if (current(screenW, screenH)) return;
  stale_ = false;
  screenW_ = screenW;
  screenH_ = screenH;
  const float w = static_cast<float>(screenW), h = static_cast<float>(screenH);
  for (Canvas* c : canvases_) {
    const Vec2 ref = c->referenceResolution;
    if (h * ref.x >= w * ref.y) {  // at least as tall as the reference: fit the width
      c->scale_ = w / ref.x;
      c->size_ = {ref.x, h / c->scale_};
    } else {  // wider: fit the height
      c->scale_ = h / ref.y;
      c->size_ = {w / c->scale_, ref.y};
    }
    Transform& t = c->gameObject().transform();
    c->laidOut_ = Canvas::LaidOut{ref, c->sortOrder, c->enabled()};
    t.setLocalPosition(Vec3(c->size_ * 0.5f, 0.0f));
    t.setAnchorOffset(Vec3(0.0f));
    // Inactive elements are laid out too, so one activated later this frame is already placed.
    for (GameObject* child : c->gameObject().children()) layoutNode(*child, c->size_, Vec2(0.5f));
  }
  DrawOrder(laidOut_);
}

void Ui::layoutNode(GameObject& obj, Vec2 parentSize, Vec2 parentPivot) {
  // One pass over the components for both lookups (this runs for every element every frame).
  RectTransform* rect = nullptr;
  for (const auto& c : obj.components()) {
    if (c->kind() == Component::Kind::Canvas) return;  // a nested canvas is laid out as its own root
    if (!rect && c->kind() == Component::Kind::RectTransform) rect = static_cast<RectTransform*>(c.get());
  }
  // A stretched element, or a plain object without a rect, fills its parent: its origin is
  // the parent's point at its own pivot.
  const bool fills = !rect || rect->stretch_;
  const Vec2 pivot = rect ? rect->pivot_ : Vec2(0.5f);
  const Vec2 anchor = fills ? pivot : rect->anchor_;
  const Vec2 size = fills ? parentSize : rect->size_;
  if (rect) rect->effective_ = size;
  obj.transform().setAnchorOffset(Vec3((anchor - parentPivot) * parentSize, 0.0f));
  Vec2 inner = size;
  if (rect && rect->stretch_ && rect->columnAspect_ > 0.0f) inner.x = std::min(inner.x, inner.y * rect->columnAspect_);
  // A child's origin sits at its parent's pivot; this object is no canvas, so that is its own.
  for (GameObject* child : obj.children()) layoutNode(*child, inner, pivot);
}

Canvas* Ui::CanvasOf(const GameObject& obj) const { return obj.GetComponentInParent<Canvas>(); }

Vec4 Ui::ScreenRect(const GameObject& obj) const {
  Vec2 size(0.0f), pivot(0.5f);
  if (const auto* own = builtIn<const Canvas>(obj, Component::Kind::Canvas)) {
    size = own->size_;
  } else if (const auto* rect = builtIn<const RectTransform>(obj, Component::Kind::RectTransform)) {
    size = rect->effective_;
    pivot = rect->pivot_;
  }
  const Transform& t = obj.transform();
  const Vec3 centre(t.localToWorld() * Vec4((Vec2(0.5f) - pivot) * size, 0.0f, 1.0f));
  const Vec2 scaled = size * glm::abs(Vec2(t.lossyScale()));  // canvas pixels
  Vec2 shift(0.0f);  // its own and its parents' screen shifts
  for (const GameObject* o = &obj; o; o = o->parent())
    if (const auto* r = builtIn<const RectTransform>(*o, Component::Kind::RectTransform)) shift += r->screenShift;
  const Canvas* canvas = CanvasOf(obj);
  const float k = canvas ? canvas->scale_ : 1.0f;  // screen pixels per canvas pixel
  return {(centre.x + shift.x - scaled.x * 0.5f) * k,
          static_cast<float>(screenH_) - (centre.y + shift.y + scaled.y * 0.5f) * k, scaled.x * k, scaled.y * k};
}

void Ui::DrawOrder(std::vector<GameObject*>& out) const {
  out.clear();
  visitDrawn(canvases_, [&](GameObject& o) { out.push_back(&o); });
}

GameObject* Ui::HitTest(Vec2 screenPoint) const {
  GameObject* topmost = nullptr;  // the last hit in draw order is the one drawn on top
  auto test = [&](GameObject& o) {
    if (isRaycastTarget(o) && contains(ScreenRect(o), screenPoint)) topmost = &o;
  };
  // While the layout holds, its draw order is the walk's: the list is read instead.
  if (current(screenW_, screenH_))
    for (GameObject* o : laidOut_) test(*o);
  else
    visitDrawn(canvases_, test);
  return topmost;
}

void Ui::Update(int screenW, int screenH) {
  Layout(screenW, screenH);
  const Input& input = engine_.input();
  const Vec2 point = input.PointerPosition();
  if (input.PointerDown()) {
    pressed_ = receiverOf(HitTest(point));
    if (pressed_) forEachEnabled(*pressed_, [](Component& c) { c.onPointerDown(); });
  }
  if (input.PointerUp() && pressed_) {
    // Destruction waits for the end of the frame, so the object outlives this block.
    GameObject* released = std::exchange(pressed_, nullptr);
    forEachEnabled(*released, [](Component& c) { c.onPointerUp(); });
    if (receiverOf(HitTest(point)) != released || !released->activeInHierarchy()) return;
    if (auto* button = released->GetComponent<Button>(); button && button->enabled() && button->interactable)
      button->Click();
  }
}

}  // namespace engine
