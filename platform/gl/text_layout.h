// Turns a UTF-8 string into glyph quads: lines split at '\n' and, when asked, wrapped at
// spaces to the box width; each line aligned left, centre or right in the box and the
// block centred vertically on the capitals (numbers and caps sit in the visual middle).
#pragma once

#include "engine/ui.h"
#include "gl/font_atlas.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::gl {

struct GlyphQuad {
  float x0, y0, x1, y1;  // pixels (or any unit the size is given in), y down
  float u0, v0, u1, v1;  // atlas coordinates 0..1
};

struct TextBox {
  float x = 0, y = 0, w = 0, h = 0;  // top left and size, y down
};

std::u32string DecodeUtf8(std::string_view text);  // malformed bytes become U+FFFD

// Width of one line (no wrapping) at size em pixels.
float MeasureLine(const FontAtlas& font, std::u32string_view line, float size);

// The em size at which the text's widest word fits the box width: `size` itself when every
// word fits, smaller when one (a long number) would run out of its box.
float FittedSize(const FontAtlas& font, std::string_view text, float size, float boxWidth);

// Appends the text's quads; size is the em size (a label's font size in pixels).
void LayoutText(const FontAtlas& font, std::string_view text, float size, const TextBox& box,
                engine::TextAlign align, bool wrap, std::vector<GlyphQuad>& out);

}  // namespace platform::gl
