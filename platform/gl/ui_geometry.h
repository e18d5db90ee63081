// The UI layer and the world-space labels as quads: four vertices per rounded rectangle,
// sprite or glyph, in the render list's draw order. UI quads are cut into batches only where
// the bound texture must change (rectangles draw under any texture), so a screen of panels,
// buttons and labels is one or two draws.
#pragma once

#include "engine/render_list.h"
#include "gl/font_atlas.h"
#include "gl/mesh_batches.h"
#include "gl/text_layout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::gl {

// What the UI fragment shader does with a quad.
enum class UiMode : std::uint8_t { Rect = 0, Sprite = 1, Text = 2, TextRegular = 3, Sphere = 4 };

struct UiVertex {
  float x, y;             // screen pixels, top-left origin
  float u, v;             // texture coordinates
  float localX, localY;   // pixels from the rectangle's centre (for the rounded corners)
  float halfW, halfH;     // the rectangle's half size, pixels
  float radius;           // corner radius, pixels; text: the outline's reach in distance units
  float mode;             // a UiMode
  std::uint8_t color[4];  // straight (not premultiplied) RGBA
  std::uint8_t outline[4];  // text: the outline's colour, alpha 0 for none
};

enum class UiTexture : std::uint8_t { None, Atlas, Sprite };

struct UiBatch {
  UiTexture texture = UiTexture::None;
  const std::string* sprite = nullptr;  // for UiTexture::Sprite, into the render list
  int firstQuad = 0, quadCount = 0;
  bool sphere = false;  // holds a UiMode::Sphere quad: drawn with the program's sphere cut
};

struct UiGeometry {
  std::vector<UiVertex> vertices;
  std::vector<UiBatch> batches;
  std::vector<GlyphQuad> glyphs;  // scratch
};

void BuildUiGeometry(const std::vector<engine::RenderList::UiItem>& items, const FontAtlas& font, UiGeometry& out);

// Labels centred on their object's position, turned to face the camera (the view's right
// and up), a line of text as tall as the item's size times the object's vertical scale: one
// unlit instance of the unit quad (engine::Shape::Quad) per glyph, showing its atlas cell.
void BuildWorldLabels(const std::vector<engine::RenderList::TextItem>& texts, const FontAtlas& font,
                      const engine::Mat4& view, std::vector<MeshInstance>& out, std::vector<GlyphQuad>& scratch);

}  // namespace platform::gl
