#include "gl/ui_geometry.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>

namespace platform::gl {

namespace {

using UiItem = engine::RenderList::UiItem;

struct QuadShape {
  float x0, y0, x1, y1;  // where the quad lies on screen
  float u0, v0, u1, v1;
  const UiItem* item;  // the rectangle it belongs to (for rounding) and its colour
  UiMode mode;
  float outlineReach = 0.0f;  // text: distance units from the glyph edge to the outline's
};

void pushQuad(const QuadShape& q, std::vector<UiVertex>& out) {
  const engine::Vec4& r = q.item->rect;
  const float cx = r.x + r.z * 0.5f, cy = r.y + r.w * 0.5f;
  const float halfW = std::max(r.z * 0.5f, 0.0f), halfH = std::max(r.w * 0.5f, 0.0f);
  const bool text = q.mode == UiMode::Text || q.mode == UiMode::TextRegular;
  const float radius = text ? q.outlineReach : std::clamp(q.item->cornerRadius, 0.0f, std::min(halfW, halfH));
  const engine::Color32 c = q.item->color;
  const engine::Color32 o = text ? q.item->outline : engine::Color32{0, 0, 0, 0};
  auto vertex = [&](float x, float y, float u, float v) {
    out.push_back({x, y, u, v, x - cx, y - cy, halfW, halfH, radius, static_cast<float>(q.mode), {c.r, c.g, c.b, c.a},
                   {o.r, o.g, o.b, o.a}});
  };
  vertex(q.x0, q.y0, q.u0, q.v0);
  vertex(q.x1, q.y0, q.u1, q.v0);
  vertex(q.x1, q.y1, q.u1, q.v1);
  vertex(q.x0, q.y1, q.u0, q.v1);
}

// Starts a new batch unless the open one can take a quad that needs `texture`.
void useTexture(UiGeometry& g, UiTexture texture, const std::string* sprite, int quadIndex) {
  if (!g.batches.empty()) {
    UiBatch& open = g.batches.back();
    if (texture == UiTexture::None) return;
    if (open.texture == UiTexture::None) {  // claim the open batch's free texture slot
      open.texture = texture;
      open.sprite = sprite;
      return;
    }
    if (open.texture == texture && (texture != UiTexture::Sprite || *open.sprite == *sprite)) return;
  }
  g.batches.push_back({texture, sprite, quadIndex, 0});
}

void addText(const UiItem& item, const FontAtlas& font, UiGeometry& g) {
  g.glyphs.clear();
  const TextBox box{item.rect.x, item.rect.y, item.rect.z, item.rect.w};
  // No word runs out of its box: a number too long for its pill or card is drawn smaller.
  const float size = FittedSize(font, item.text, item.fontSize, box.w);
  LayoutText(font, item.text, size, box, item.align, true, g.glyphs);
  const UiMode mode = item.bold ? UiMode::Text : UiMode::TextRegular;
  // The distance field falls from the edge value to 0 over the atlas padding, so a ring
  // reaches at most that far out: kPadding texels of a glyph baked kBakePixels to the em.
  const float perPixel = font.edge() * FontAtlas::kBakePixels / (FontAtlas::kPadding * std::max(size, 1.0f));
  const float reach = item.outline.a > 0 ? std::min(item.outlineWidth * perPixel, font.edge() * 0.9f) : 0.0f;
  for (const GlyphQuad& q : g.glyphs) {
    useTexture(g, UiTexture::Atlas, nullptr, static_cast<int>(g.vertices.size() / 4));
    pushQuad({q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, &item, mode, reach}, g.vertices);
    ++g.batches.back().quadCount;
  }
}

}  // namespace

void BuildUiGeometry(const std::vector<UiItem>& items, const FontAtlas& font, UiGeometry& out) {
  out.vertices.clear();
  out.batches.clear();
  for (const UiItem& item : items) {
    if (item.color.a == 0 || item.rect.z <= 0.0f || item.rect.w <= 0.0f) continue;
    if (item.kind == engine::RenderList::UiKind::Text) {
      addText(item, font, out);
      continue;
    }
    const bool sphere = item.kind == engine::RenderList::UiKind::Sphere;
    const bool sprite = sphere || item.kind == engine::RenderList::UiKind::Sprite;
    useTexture(out, sprite ? UiTexture::Sprite : UiTexture::None, sprite ? &item.sprite : nullptr,
               static_cast<int>(out.vertices.size() / 4));
    const engine::Vec4& r = item.rect;
    const UiMode mode = sphere ? UiMode::Sphere : sprite ? UiMode::Sprite : UiMode::Rect;
    pushQuad({r.x, r.y, r.x + r.z, r.y + r.w, 0, 0, 1, 1, &item, mode}, out.vertices);
    ++out.batches.back().quadCount;
    out.batches.back().sphere |= sphere;
  }
}

void BuildWorldLabels(const std::vector<engine::RenderList::TextItem>& texts, const FontAtlas& font,
                      const engine::Mat4& view, std::vector<MeshInstance>& out, std::vector<GlyphQuad>& scratch) {
  out.clear();
  // Rows of the view's rotation are the camera's right and up in the world.
  const engine::Vec3 right = glm::normalize(engine::Vec3(view[0][0], view[1][0], view[2][0]));
  const engine::Vec3 up = glm::normalize(engine::Vec3(view[0][1], view[1][1], view[2][1]));
  for (const auto& t : texts) {
    if (t.text.empty() || t.color.a == 0) continue;
    const float lineHeight = t.size * glm::length(engine::Vec3(t.model[1]));  // world units
    if (lineHeight <= 0.0f) continue;
    scratch.clear();
    // Laid out in em units about the origin, then placed on the camera-facing plane.
    LayoutText(font, t.text, 1.0f, TextBox{}, engine::TextAlign::Center, false, scratch);
    const float em = lineHeight / font.lineHeight();
    const engine::Vec3 anchor(t.model[3]);
    const engine::Vec4 color = t.color.toLinear();
    // A label in its own plane turns with its object (the splash's name spins with the logo).
    const engine::Vec3 across = t.faceCamera ? right : glm::normalize(engine::Vec3(t.model[0]));
    const engine::Vec3 along = t.faceCamera ? up : glm::normalize(engine::Vec3(t.model[1]));
    const engine::Vec3 facing = glm::cross(along, across);
    for (const GlyphQuad& q : scratch) {
      // The quad's corner (x, y) in -0.5..0.5 shows uv (x + 0.5, 0.5 - y): mapped onto the
      // glyph's box, x0..x1 across and y0..y1 down the line, and its cell of the atlas.
      const engine::Vec3 centre = anchor + across * ((q.x0 + q.x1) * 0.5f * em) - along * ((q.y0 + q.y1) * 0.5f * em);
      const engine::Vec3 x = across * ((q.x1 - q.x0) * em), y = along * ((q.y1 - q.y0) * em);
      MeshInstance g{};
      const float model[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, facing.x, facing.y, facing.z, 0, centre.x, centre.y, centre.z, 1};
      std::memcpy(g.model, model, sizeof model);
      const float normal[12] = {0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0};  // unlit (the first w): never used
      std::memcpy(g.normalMatrix, normal, sizeof normal);
      std::memcpy(g.color, glm::value_ptr(color), sizeof g.color);
      const float uv[4] = {q.u1 - q.u0, q.v1 - q.v0, q.u0, q.v0};
      std::memcpy(g.uvRect, uv, sizeof uv);
      out.push_back(g);
    }
  }
}

}  // namespace platform::gl
