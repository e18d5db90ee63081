// The UI toolkit: a canvas laid out at a portrait reference resolution and scaled to the
// screen; rectangles anchored in their parents; buttons, labels and images that are shown
// and hidden by activating their objects. Positions of UI objects are canvas pixels
// (origin bottom left, y up); the object's transform scale is the element's own scale.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reference_screen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Button;
class Engine;

// The root of a UI tree. The canvas is the reference screen's width wide when the screen is
// at least as tall as it, otherwise its height high; the other side follows the screen's aspect.
class Canvas : public Component {
 public:
  Canvas() : Component(NoFrames{}, Kind::Canvas) {}
  Vec2 referenceResolution{kReferenceScreenWidth, kReferenceScreenHeight};
  int sortOrder = 0;  // higher canvases draw on top and receive the pointer first
  Vec2 size() const { return size_; }
  float scaleFactor() const { return scale_; }  // screen pixels per canvas pixel
 protected:
  void attached() override;
  void detached() override;

 private:
  friend class Ui;
  Vec2 size_{kReferenceScreenWidth, kReferenceScreenHeight};
  float scale_ = 1.0f;
  // What the last layout used, so a change of the public fields lays out again.
  struct LaidOut {
    Vec2 reference{0.0f};
    int sortOrder = 0;
    bool enabled = false;
    bool operator==(const LaidOut&) const = default;
  } laidOut_;
};

// Where a UI object sits: anchor in the parent's rectangle (0..1, (0.5, 0.5) the centre);
// the transform's local position is the offset from that anchor; size in canvas pixels.
// stretch makes the rectangle fill its parent (panels, full-screen blockers).
class RectTransform : public Component {
 public:
  explicit RectTransform(Vec2 size = {100, 100}, Vec2 anchor = {0.5f, 0.5f}, bool stretch = false)
      : Component(NoFrames{}, Kind::RectTransform), size_(size), anchor_(anchor), stretch_(stretch) {}
  // The setters tell the UI to lay out again on its next pass.
  Vec2 size() const { return size_; }
  void setSize(Vec2 size) { changed(size_, size); }
  Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 anchor) { changed(anchor_, anchor); }
  bool stretch() const { return stretch_; }
  void setStretch(bool stretch) { changed(stretch_, stretch); }
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 pivot) { changed(pivot_, pivot); }
  Vec2 effectiveSize() const { return effective_; }
  // Presentation only (a card sliding in, a tag fading): shifts and fades the drawing of
  // this element and its children. Layout, hit tests and positions ignore both.
  Vec2 drawShift{0.0f, 0.0f};  // canvas pixels, y up
  float drawAlpha = 1.0f;      // 0..1
  // Where this element and its children are shown and touched, apart from their place: a
  // layout for the screen's shape that leaves the objects' transforms (and so everything
  // that reads their places) alone. Drawing, hit tests and ScreenRect follow it.
  Vec2 screenShift{0.0f, 0.0f};  // canvas pixels, y up
  // A stretched element that lays its children out in a centred column no wider than
  // columnAspect times its height (0: its whole width), so a wide screen keeps them in the
  // portrait column; its own image still fills it.
  float columnAspect() const { return columnAspect_; }
  void setColumnAspect(float aspect) { changed(columnAspect_, aspect); }

 private:
  friend class Ui;
  template <class T>
  void changed(T& field, const T& value) {
    field = value;
    relayout();
  }
  void relayout();
  Vec2 size_;
  Vec2 anchor_;
  bool stretch_;
  Vec2 pivot_{0.5f, 0.5f};
  float columnAspect_ = 0.0f;
  Vec2 effective_{0, 0};
};

// A filled rectangle or a sprite (by texture name). raycastTarget makes it catch the
// pointer, so a panel in front blocks what lies behind it.
class Image : public Component {
 public:
  explicit Image(Color32 color = {255, 255, 255, 255}, std::string sprite = {}, bool raycastTarget = true)
      : Component(NoFrames{}, Kind::Image), color(color), sprite(std::move(sprite)), raycastTarget(raycastTarget) {}
  Color32 color;
  std::string sprite;  // the shown sprite's name; empty draws a plain rectangle
  bool raycastTarget;
  float cornerRadius = 0.0f;  // canvas pixels
  // Draws the sprite, an equirectangular picture, wrapped round a lit sphere that fills the
  // element's inscribed circle, instead of flat.
  bool asSphere = false;
};

enum class TextAlign { Left, Center, Right };

class Label : public Component {
 public:
  explicit Label(std::string text = {}, float fontSize = 48.0f, Color32 color = {255, 255, 255, 255})
      : Component(NoFrames{}), fontSize(fontSize), color(color), text_(std::move(text)) {}
  const std::string& text() const { return text_; }
  void setText(std::string text) {
    text_ = std::move(text);
    ++textWrites_;
  }
  // Moves on every setText, so a writer can tell that the text is still the one it wrote.
  std::uint64_t textWrites() const { return textWrites_; }
  float fontSize;  // canvas pixels
  Color32 color;
  TextAlign align = TextAlign::Center;
  bool bold = true;
  // A ring of ink around the letters (alpha 0 for none), so text reads on any background.
  Color32 outline{0, 0, 0, 0};
  float outlineWidth = 5.0f;  // canvas pixels
  Vec2 textShift{0.0f, 0.0f};  // presentation only: the text drawn off its rect (canvas pixels, y up)

 private:
  std::string text_;
  std::uint64_t textWrites_ = 0;
};

// Presentation only: more shapes drawn with a UI element, after its image and label (a burst
// of stars, a badge popping in), placed from the centre of the element's rectangle. Layout
// and hit tests ignore them; an element with neither image nor label draws them too.
class UiShapes : public Component {
 public:
  enum class Kind { Rect, Sprite, Text };
  struct Shape {
    Kind kind = Kind::Rect;
    Vec2 centre{0.0f};  // canvas pixels from the element's centre, y up
    Vec2 size{0.0f};    // canvas pixels; text is size.y high
    Color32 color{255, 255, 255, 255};
    std::string sprite;  // Sprite: the texture's name
    std::string text;    // Text
    float cornerRadius = 0.0f;  // Rect, canvas pixels
  };
  UiShapes() : Component(NoFrames{}) {}
  std::vector<Shape> shapes;
};

// A click fires when the pointer is pressed and released on the same active button.
class Button : public Component {
 public:
  Button() : Component(NoFrames{}, Kind::Button) {}
  using Handler = std::function<void()>;
  void AddListener(Handler h) { handlers_.push_back(std::move(h)); }
  void RemoveAllListeners() { handlers_.clear(); }
  std::size_t listenerCount() const { return handlers_.size(); }
  bool interactable = true;
  void Click();  // runs the handlers (used by the UI's pointer routing)

 private:
  std::vector<Handler> handlers_;
};

class Ui {
 public:
  explicit Ui(Engine& engine) : engine_(engine) {}
  // Lays out every canvas for the screen size and routes the frame's pointer events.
  void Update(int screenW, int screenH);
  // Lays out again only when something the layout depends on changed since the last one:
  // the screen size, a canvas's fields, a rectangle's setters, or the hierarchy (objects
  // created, destroyed, reparented, (de)activated, components added or removed), which
  // the engine reports through Invalidate.
  void Layout(int screenW, int screenH);
  void Invalidate() { stale_ = true; }
  // An object was (de)activated: only a tree that holds a canvas can change the layout, and
  // most switches (a coin taken, a stair's lane refilled) happen in the world, away from it.
  void ActivityChanged(const GameObject& obj);
  // The topmost active raycast target under a screen point, or null.
  GameObject* HitTest(Vec2 screenPoint) const;
  // Screen rectangle (pixels, top-left origin: x, y, w, h) of a UI object's element.
  Vec4 ScreenRect(const GameObject& obj) const;
  // Canvas that holds the object, or null.
  Canvas* CanvasOf(const GameObject& obj) const;
  // Every active element in draw order (canvas sort order, then depth first).
  void DrawOrder(std::vector<GameObject*>& out) const;
  // The draw order as the last Layout found it; valid until objects are next created,
  // destroyed or (de)activated (the next Layout then refreshes it). Lets BuildRenderList
  // walk the UI without allocating.
  const std::vector<GameObject*>& laidOutOrder() const { return laidOut_; }

  void Register(Canvas* c);
  void Unregister(Canvas* c);
  void ObjectGone(GameObject& obj);

 private:
  // parentPivot: where the parent's origin sits in its rectangle (a canvas's is its centre).
  void layoutNode(GameObject& obj, Vec2 parentSize, Vec2 parentPivot);
  Engine& engine_;
  std::vector<Canvas*> canvases_;
  bool current(int screenW, int screenH) const;
  std::vector<GameObject*> laidOut_;  // refilled by every Layout that lays out
  bool stale_ = true;
  GameObject* pressed_ = nullptr;  // the element that received the current press
  int screenW_ = kReferenceScreenWidth, screenH_ = kReferenceScreenHeight;
};

}  // namespace engine
