#include "gl/font_atlas.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace platform::gl {

struct FontAtlas::Impl {
  std::vector<unsigned char> file;
  stbtt_fontinfo info{};
  float scale = 1.0f;  // font units to baked pixels
};

namespace {

constexpr int kAtlasWidth = 1024;

// Printable ASCII and the few symbols a score screen reaches for. Baking costs about a
// millisecond a glyph, paid at every start, so the set stays small.
std::vector<char32_t> bakedCodepoints() {
  std::vector<char32_t> cps;
  for (char32_t c = 32; c < 127; ++c) cps.push_back(c);
  for (char32_t c : {0x00A9, 0x00B0, 0x00B7, 0x00D7, 0x2013, 0x2014, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x2190,
                     0x2191, 0x2192, 0x2193, 0x2605, 0x2665, 0x2713, 0x25B6, 0x266A})
    cps.push_back(c);
  return cps;
}

std::vector<unsigned char> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Packs glyph boxes into rows of a fixed-width atlas; one texel of gap keeps neighbours
// from bleeding into each other under linear filtering.
class ShelfPacker {
 public:
  explicit ShelfPacker(int width) : width_(width) {}
  void place(int w, int h, int& x, int& y) {
    if (x_ + w + 1 > width_) {
      y_ += rowHeight_ + 1;
      x_ = 1;
      rowHeight_ = 0;
    }
    x = x_;
    y = y_;
    x_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
  }
  int usedHeight() const { return y_ + rowHeight_ + 1; }

 private:
  int width_, x_ = 1, y_ = 1, rowHeight_ = 0;
};

struct BakedGlyph {
  char32_t codepoint;
  unsigned char* sdf;
  Glyph glyph;
};

// The distance fields are the start-up's heaviest work (about a millisecond a glyph) and
// independent of each other: they bake on a few threads, each taking every n-th glyph;
// the packing after stays in code point order, so the atlas is the same however many run.
void bakeFields(const stbtt_fontinfo& info, float scale, float perTexel, std::vector<BakedGlyph>& glyphs) {
  const auto bakeEvery = [&](std::size_t first, std::size_t step) {
    for (std::size_t i = first; i < glyphs.size(); i += step) {
      Glyph& g = glyphs[i].glyph;
      int xoff = 0, yoff = 0;
      glyphs[i].sdf = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(glyphs[i].codepoint), FontAtlas::kPadding,
                                            FontAtlas::kEdge, perTexel, &g.w, &g.h, &xoff, &yoff);
      g.offsetX = static_cast<float>(xoff);  // texels for now; the caller makes them em
      g.offsetY = static_cast<float>(yoff);
    }
  };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  const std::size_t threads = 1;  // the browser build has one thread
#else
  const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
#endif
  std::vector<std::thread> workers;
  for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(bakeEvery, t, threads);
  bakeEvery(0, threads);
  for (std::thread& w : workers) w.join();
}

}  // namespace

FontAtlas::FontAtlas() : impl_(std::make_unique<Impl>()) {}
FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path, std::string& error) {
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  atlas->impl_->file = readFile(path);
  if (atlas->impl_->file.empty()) {
    error = "cannot read font " + path;
    return nullptr;
  }
  const unsigned char* data = atlas->impl_->file.data();
  if (!stbtt_InitFont(&atlas->impl_->info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
    error = "not a usable TrueType font: " + path;
    return nullptr;
  }
  if (!atlas->bake(error)) return nullptr;
  return atlas;
}

bool FontAtlas::bake(std::string& error) {
  stbtt_fontinfo& info = impl_->info;
  impl_->scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(kBakePixels));
  const float toEm = impl_->scale / static_cast<float>(kBakePixels);  // font units to em
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  ascent_ = static_cast<float>(asc) * toEm;
  descent_ = static_cast<float>(-desc) * toEm;
  lineHeight_ = static_cast<float>(asc - desc + gap) * toEm;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1)) capHeight_ = static_cast<float>(y1) * toEm;

  // Distance grows by this much per texel away from the edge, so kPadding texels of
  // field fall from the edge value to zero.
  const float perTexel = static_cast<float>(kEdge) / static_cast<float>(kPadding);
  std::vector<BakedGlyph> baked;
  for (char32_t cp : bakedCodepoints())
    if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0) baked.push_back({cp, nullptr, {}});
  bakeFields(info, impl_->scale, perTexel, baked);
  ShelfPacker packer(kAtlasWidth);
  for (BakedGlyph& g : baked) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(g.codepoint), &advance, &bearing);
    g.glyph.advance = static_cast<float>(advance) * toEm;
    g.glyph.offsetX /= static_cast<float>(kBakePixels);
    g.glyph.offsetY /= static_cast<float>(kBakePixels);
    if (g.sdf) packer.place(g.glyph.w, g.glyph.h, g.glyph.x, g.glyph.y);
  }
  if (baked.empty()) {
    error = "the font has none of the baked glyphs";
    return false;
  }
  width_ = kAtlasWidth;
  height_ = (packer.usedHeight() + 3) / 4 * 4;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  for (BakedGlyph& g : baked) {
    if (g.sdf) {
      for (int row = 0; row < g.glyph.h; ++row)
        std::copy_n(g.sdf + row * g.glyph.w, g.glyph.w,
                    pixels_.begin() + static_cast<std::ptrdiff_t>((g.glyph.y + row) * width_ + g.glyph.x));
      stbtt_FreeSDF(g.sdf, nullptr);
    }
    glyphs_[g.codepoint] = g.glyph;
  }
  auto q = glyphs_.find(U'?');
  if (q != glyphs_.end()) missing_ = q->second;
  return true;
}

const Glyph& FontAtlas::glyph(char32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  return it == glyphs_.end() ? missing_ : it->second;
}

float FontAtlas::kerning(char32_t left, char32_t right) const {
  const int k = stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right));
  return static_cast<float>(k) * impl_->scale / static_cast<float>(kBakePixels);
}

std::string FindDefaultFont() {
  for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                           "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf", "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"}) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path;
  }
  return {};
}

LoadedFont LoadFont(const std::string& fontPath) {
  LoadedFont loaded;
  const std::string path = fontPath.empty() ? FindDefaultFont() : fontPath;
  if (path.empty())
    loaded.error = "no font given and DejaVu Sans Bold is not installed (fonts-dejavu-core)";
  else
    loaded.atlas = FontAtlas::Load(path, loaded.error);
  return loaded;
}

std::future<LoadedFont> LoadFontInBackground(const std::string& fontPath) {
  return std::async(std::launch::async, LoadFont, fontPath);
}

}  // namespace platform::gl
