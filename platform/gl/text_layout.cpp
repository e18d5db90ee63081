#include "gl/text_layout.h"

#include <algorithm>

namespace platform::gl {

namespace {

// Breaks one paragraph into lines no wider than maxWidth, at spaces; a single word wider
// than the box keeps its own line and overflows.
void wrapParagraph(const FontAtlas& font, std::u32string_view para, float size, float maxWidth,
                   std::vector<std::u32string>& lines) {
  std::u32string line;
  std::size_t start = 0;
  // With <= an empty paragraph still runs once and yields one empty line, so blank lines keep
  // their height.
  while (start <= para.size()) {
    std::size_t end = para.find(U' ', start);
    if (end == std::u32string_view::npos) end = para.size();
    const std::u32string_view word = para.substr(start, end - start);
    std::u32string candidate = line.empty() ? std::u32string(word) : line + U' ' + std::u32string(word);
    // The joined text is measured whole because kerning and the space count too. At maxWidth 10, a
    // line of exactly 10 stays.
    if (!line.empty() && MeasureLine(font, candidate, size) > maxWidth) {
      lines.push_back(line);
      line = std::u32string(word);
    } else {
      line = std::move(candidate);
    }
    start = end + 1;
  }
  lines.push_back(line);
}

std::vector<std::u32string> splitLines(const FontAtlas& font, const std::u32string& text, float size, float maxWidth,
                                       bool wrap) {
  std::vector<std::u32string> lines;
  std::size_t start = 0;
  while (true) {
    // "a\n" gives "a" and an empty line; there is at least one line, so lines.size() - 1 below
    // cannot wrap round.
    std::size_t end = text.find(U'\n', start);
    const std::u32string_view para = std::u32string_view(text).substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
    if (wrap && maxWidth > 0.0f)
      wrapParagraph(font, para, size, maxWidth, lines);
    else
      lines.emplace_back(para);
    if (end == std::u32string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {  // bad lead byte or cut short
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: E2 82 AC has extra 2, mask 0x0F, and builds 2, 130,
    // then 0x20AC.
    char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      ok = ok && (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    out.push_back(ok ? cp : U'\uFFFD');
    // A broken sequence skips only its lead byte, so C3 41 gives U+FFFD and then 'A'.
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

float MeasureLine(const FontAtlas& font, std::u32string_view line, float size) {
  float width = 0.0f;
  for (std::size_t i = 0; i < line.size(); ++i) {
    width += font.glyph(line[i]).advance;
    if (i + 1 < line.size()) width += font.kerning(line[i], line[i + 1]);
  }
  return width * size;
}

float FittedSize(const FontAtlas& font, std::string_view text, float size, float boxWidth) {
  if (boxWidth <= 0.0f) return size;
  const std::u32string all = DecodeUtf8(text);
  float widest = 0.0f;
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find_first_of(U" \n", start);
    if (end == std::u32string::npos) end = all.size();
    widest = std::max(widest, MeasureLine(font, std::u32string_view(all).substr(start, end - start), size));
    start = end + 1;
  }
  return widest > boxWidth ? size * boxWidth / widest : size;
}

void LayoutText(const FontAtlas& font, std::string_view text, float size, const TextBox& box,
                engine::TextAlign align, bool wrap, std::vector<GlyphQuad>& out) {
  if (text.empty() || size <= 0.0f) return;
  const std::vector<std::u32string> lines = splitLines(font, DecodeUtf8(text), size, box.w, wrap);
  const float lineStep = font.lineHeight() * size;
  // From the first line's capital tops to the last baseline. Box height 100, capitals 14, step 24,
  // two lines: block 38, baselines 45 and 69, 31 free above and below.
  const float blockHeight = font.capHeight() * size + lineStep * static_cast<float>(lines.size() - 1);
  float baseline = box.y + (box.h - blockHeight) * 0.5f + font.capHeight() * size;
  const float texelW = 1.0f / static_cast<float>(font.width()), texelH = 1.0f / static_cast<float>(font.height());
  const float glyphScale = size / font.bakeSize();  // output units per atlas texel

  for (const std::u32string& line : lines) {
    const float width = MeasureLine(font, line, size);
    // A zero-width box centres the line on box.x; a line wider than its box overflows both sides
    // when centred.
    float pen = align == engine::TextAlign::Left     ? box.x
                : align == engine::TextAlign::Right ? box.x + box.w - width
                                                    : box.x + (box.w - width) * 0.5f;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const Glyph& g = font.glyph(line[i]);
      // An empty cell draws nothing but still advances the pen.
      if (g.w > 0 && g.h > 0) {
        const float x0 = pen + g.offsetX * size, y0 = baseline + g.offsetY * size;
        out.push_back({x0, y0, x0 + static_cast<float>(g.w) * glyphScale, y0 + static_cast<float>(g.h) * glyphScale,
                       static_cast<float>(g.x) * texelW, static_cast<float>(g.y) * texelH,
                       static_cast<float>(g.x + g.w) * texelW, static_cast<float>(g.y + g.h) * texelH});
      }
      pen += g.advance * size;
      if (i + 1 < line.size()) pen += font.kerning(line[i], line[i + 1]) * size;
    }
    baseline += lineStep;
  }
}

}  // namespace platform::gl
