// Builds the frame's render list from the engine's cameras, renderers, 3D text and UI.
#include "engine/render_list.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "ordered_visit.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Color32 towardsWhite(Color32 c, float t) {
  auto mix = [t](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v + (255.0f - v) * std::min(t, 1.0f))); };
  return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

// The presentation shift (screen pixels, y down) and fade of an element: its own and its
// parents' together.
struct DrawShift {
  Vec2 shift{0.0f};
  float alpha = 1.0f;
};
DrawShift drawShiftOf(const GameObject& obj, float k) {
  DrawShift d;
  for (const GameObject* o = &obj; o; o = o->parent()) {
    const auto* rect = o->GetComponent<RectTransform>();
    if (!rect) continue;
    d.shift += Vec2(rect->drawShift.x, -rect->drawShift.y) * k;
    d.alpha *= std::clamp(rect->drawAlpha, 0.0f, 1.0f);
  }
  return d;
}

// alpha must lie between 0 and 1 for the result to fit a byte; drawShiftOf clamps each factor to
// ensure that.
Color32 faded(Color32 c, float alpha) {
  return {c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(c.a * alpha))};
}

void appendShapes(const UiShapes& extra, Vec4 rect, float k, float alpha, std::vector<RenderList::UiItem>& out) {
  const Vec2 centre(rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f);
  for (const UiShapes::Shape& s : extra.shapes) {
    if (s.color.a == 0 || s.size.x <= 0.0f || s.size.y <= 0.0f) continue;
    RenderList::UiItem& item = out.emplace_back();
    item.kind = s.kind == UiShapes::Kind::Text     ? RenderList::UiKind::Text
                : s.kind == UiShapes::Kind::Sprite ? RenderList::UiKind::Sprite
                                                   : RenderList::UiKind::Rect;
    const Vec2 size = s.size * k;
    const Vec2 at = centre + Vec2(s.centre.x, -s.centre.y) * k - size * 0.5f;
    item.rect = Vec4(at, size);
    item.color = faded(s.color, alpha);
    item.sprite = s.sprite;
    item.text = s.text;
    item.fontSize = size.y;
    item.cornerRadius = s.cornerRadius * k;
  }
}

void addViews(Engine& engine, float aspect, std::vector<RenderList::View>& out) {
  VisitByKey(engine.cameras(), [](const Camera& c) { return c.depth; }, [&](Camera& c) {
    if (!c.isActiveAndEnabled()) return;
    RenderList::View& v = out.emplace_back();
    v.view = c.viewMatrix();
    v.projection = c.projectionMatrix(aspect);
    v.eye = c.transform().position();
    const float previous = std::clamp(c.previousSkyShare, 0.0f, 1.0f);
    v.skyBoxShare = c.clearFlags == ClearMode::Skybox ? 1.0f - previous : previous;
    v.background = c.backgroundColor;
    v.farPlane = c.farPlane;
    v.fog = c.fog;
  });
}

void addMeshes(Engine& engine, std::vector<RenderList::MeshItem>& out) {
  for (MeshRenderer* r : engine.renderers()) {
    if (!r->isActiveAndEnabled()) continue;
    const Material& m = r->effectiveMaterial();
    RenderList::MeshItem& item = out.emplace_back();
    item.shape = r->shape;
    item.mesh = r->mesh;
    item.model = r->drawMatrix();
    item.color = r->drawColor();
    if (r->drawGlow > 0.0f) item.color = towardsWhite(item.color, r->drawGlow);
    item.texture = m.mainTexture;
    item.unlit = m.unlit;
  }
  for (Decal* d : engine.decals()) {
    if (!d->isActiveAndEnabled() || d->color.a == 0) continue;
    RenderList::MeshItem& item = out.emplace_back();
    item.shape = d->shape;
    item.mesh = d->mesh;
    item.model = d->placement;
    item.color = d->color;
    item.unlit = d->unlit;
  }
}

void addTexts(Engine& engine, std::vector<RenderList::TextItem>& out) {
  // Labels overlap without hiding each other: the ones under others go first.
  for (const bool under : {true, false})
    for (TextMesh* t : engine.textMeshes()) {
      if (!t->isActiveAndEnabled() || t->drawnUnder != under) continue;
      RenderList::TextItem& item = out.emplace_back();
      item.model = glm::translate(Mat4(1.0f), t->drawOffset) * t->transform().localToWorld();
      item.text = t->text;
      item.color = t->color;
      item.size = t->characterSize;
      item.faceCamera = t->faceCamera;
    }
}

}  // namespace

// One element's image and label (the image first, so the label reads on top of it).
void AppendUiElement(const Ui& ui, GameObject& obj, std::vector<RenderList::UiItem>& out) {
  const auto* image = obj.GetComponent<Image>();
  const auto* label = obj.GetComponent<Label>();
  const auto* extra = obj.GetComponent<UiShapes>();
  const bool drawsImage = image && image->enabled();
  const bool drawsLabel = label && label->enabled();
  const bool drawsShapes = extra && extra->enabled() && !extra->shapes.empty();
  if (!drawsImage && !drawsLabel && !drawsShapes) return;

  const Canvas* canvas = ui.CanvasOf(obj);
  const float k = canvas ? canvas->scaleFactor() : 1.0f;  // screen pixels per canvas pixel
  const Vec3 scale = glm::abs(obj.transform().lossyScale());
  const DrawShift look = drawShiftOf(obj, k);
  if (look.alpha <= 0.0f) return;
  const Vec4 rect = ui.ScreenRect(obj) + Vec4(look.shift, 0.0f, 0.0f);
  if (drawsImage) {
    RenderList::UiItem& item = out.emplace_back();
    item.kind = image->sprite.empty() ? RenderList::UiKind::Rect
                : image->asSphere     ? RenderList::UiKind::Sphere
                                      : RenderList::UiKind::Sprite;
    item.rect = rect;
    item.color = faded(image->color, look.alpha);
    item.sprite = image->sprite;
    item.cornerRadius = image->cornerRadius * k * std::min(scale.x, scale.y);
  }
  if (drawsLabel) {
    RenderList::UiItem& item = out.emplace_back();
    item.kind = RenderList::UiKind::Text;
    item.rect = rect + Vec4(Vec2(label->textShift.x, -label->textShift.y) * k, 0.0f, 0.0f);
    item.color = faded(label->color, look.alpha);
    item.text = label->text();
    item.fontSize = label->fontSize * k * scale.y;
    item.align = label->align;
    item.bold = label->bold;
    item.outline = faded(label->outline, look.alpha);
    item.outlineWidth = label->outlineWidth * k * scale.y;
  }
  if (drawsShapes) appendShapes(*extra, rect, k, look.alpha, out);
}

void BuildRenderList(Engine& engine, int screenWidth, int screenHeight, RenderList& list) {
  list.clear();
  list.screenWidth = screenWidth;
  list.screenHeight = screenHeight;
  const float aspect = screenHeight > 0 ? static_cast<float>(screenWidth) / static_cast<float>(screenHeight) : 1.0f;
  addViews(engine, aspect, list.views);
  addMeshes(engine, list.meshes);
  addTexts(engine, list.texts);

  Ui& ui = engine.ui();
  ui.Layout(screenWidth, screenHeight);
  for (GameObject* obj : ui.laidOutOrder()) AppendUiElement(ui, *obj, list.ui);
  list.ui.insert(list.ui.end(), engine.uiAfterimage.begin(), engine.uiAfterimage.end());
}

}  // namespace engine
