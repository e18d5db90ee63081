#include "sdl/font_atlas.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace platform::sdl {

struct FontAtlas::Impl {
  std::vector<unsigned char> file;
  stbtt_fontinfo info{};
  float scale = 1.0f;  // font units to baked pixels
};

namespace {

constexpr int kAtlasWidth = 1024;
constexpr const char* kCacheFileName = "glyph-atlas.bin";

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
  const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::vector<std::thread> workers;
  for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(bakeEvery, t, threads);
  bakeEvery(0, threads);
  for (std::thread& w : workers) w.join();
}

}  // namespace

FontAtlas::FontAtlas() : impl_(std::make_unique<Impl>()) {}
FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path, std::string& error, const std::string& cacheDir) {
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
  if (cacheDir.empty()) return atlas->bake(error) ? std::move(atlas) : nullptr;
  const std::string cacheFile = (std::filesystem::path(cacheDir) / kCacheFileName).string();
  const std::uint64_t key = atlas->cacheKey();
  if (atlas->readCache(cacheFile, key)) return atlas;
  if (!atlas->bake(error)) return nullptr;
  atlas->writeCache(cacheFile, key);
  return atlas;
}

// ---------------------------------------------------------------- the cache file
// Machine-local, so in the machine's own byte order: a magic, the key, the atlas size and
// metrics, the glyph table, then the pixels. Anything short, or of another key, is ignored.

namespace {
constexpr char kMagic[8] = {'S', 'K', 'Y', 'S', 'D', 'F', '0', '1'};

struct CachedGlyph {
  std::uint32_t codepoint;
  Glyph glyph;
};

// FNV-1a, eight bytes at a time over the bulk (the font file is most of a megabyte).
std::uint64_t hashBytes(std::uint64_t h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}
std::uint64_t hashFile(const std::vector<unsigned char>& file) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  const std::size_t words = file.size() / 8;
  for (std::size_t i = 0; i < words; ++i) {
    std::uint64_t w;
    std::memcpy(&w, file.data() + i * 8, 8);
    h = (h ^ w) * 0x100000001b3ull;
  }
  return hashBytes(h, file.data() + words * 8, file.size() - words * 8);
}

template <class T>
bool readValue(std::istream& in, T& value) {
  return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof(T)));
}
template <class T>
void writeValue(std::ostream& out, const T& value) {
  out.write(reinterpret_cast<const char*>(&value), sizeof(T));
}
}  // namespace

std::uint64_t FontAtlas::cacheKey() const {
  std::uint64_t h = hashFile(impl_->file);
  const int settings[] = {kBakePixels, kPadding, kEdge, kAtlasWidth};
  h = hashBytes(h, settings, sizeof settings);
  const std::vector<char32_t> cps = bakedCodepoints();
  return hashBytes(h, cps.data(), cps.size() * sizeof(char32_t));
}

bool FontAtlas::readCache(const std::string& file, std::uint64_t key) {
  std::ifstream in(file, std::ios::binary);
  char magic[sizeof kMagic];
  std::uint64_t storedKey = 0;
  std::int32_t w = 0, h = 0;
  std::uint32_t count = 0;
  if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 || !readValue(in, storedKey) ||
      storedKey != key || !readValue(in, w) || !readValue(in, h) || w != kAtlasWidth || h <= 0 || h > 16384 ||
      !readValue(in, ascent_) || !readValue(in, descent_) || !readValue(in, lineHeight_) || !readValue(in, capHeight_) ||
      !readValue(in, count) || count > 4096)
    return false;
  std::vector<CachedGlyph> glyphs(count);
  if (count && !in.read(reinterpret_cast<char*>(glyphs.data()), static_cast<std::streamsize>(count * sizeof(CachedGlyph))))
    return false;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()))) return false;
  for (const CachedGlyph& g : glyphs)  // a glyph outside the atlas means a damaged file
    if (g.glyph.x < 0 || g.glyph.y < 0 || g.glyph.w < 0 || g.glyph.h < 0 || g.glyph.x + g.glyph.w > w ||
        g.glyph.y + g.glyph.h > h)
      return false;
  impl_->scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(kBakePixels));
  width_ = w;
  height_ = h;
  pixels_ = std::move(pixels);
  glyphs_.clear();
  for (const CachedGlyph& g : glyphs) glyphs_[g.codepoint] = g.glyph;
  auto q = glyphs_.find(U'?');
  if (q != glyphs_.end()) missing_ = q->second;
  return true;
}

void FontAtlas::writeCache(const std::string& file, std::uint64_t key) const {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  const std::string partial = file + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(kMagic, sizeof kMagic);
    writeValue(out, key);
    writeValue(out, static_cast<std::int32_t>(width_));
    writeValue(out, static_cast<std::int32_t>(height_));
    for (float v : {ascent_, descent_, lineHeight_, capHeight_}) writeValue(out, v);
    writeValue(out, static_cast<std::uint32_t>(glyphs_.size()));
    std::vector<CachedGlyph> sorted;  // in code point order, so a bake always writes the same file
    for (const auto& [cp, g] : glyphs_) sorted.push_back({static_cast<std::uint32_t>(cp), g});
    std::sort(sorted.begin(), sorted.end(), [](const CachedGlyph& a, const CachedGlyph& b) { return a.codepoint < b.codepoint; });
    for (const CachedGlyph& g : sorted) writeValue(out, g);
    out.write(reinterpret_cast<const char*>(pixels_.data()), static_cast<std::streamsize>(pixels_.size()));
    if (!out.flush()) {
      std::filesystem::remove(partial, ec);
      return;
    }
  }
  std::filesystem::rename(partial, file, ec);  // whole or not at all, even with two launches at once
  if (ec) std::filesystem::remove(partial, ec);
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

LoadedFont LoadFont(const std::string& fontPath, const std::string& cacheDir) {
  LoadedFont loaded;
  const std::string path = fontPath.empty() ? FindDefaultFont() : fontPath;
  if (path.empty())
    loaded.error = "no font given and DejaVu Sans Bold is not installed (fonts-dejavu-core)";
  else
    loaded.atlas = FontAtlas::Load(path, loaded.error, cacheDir);
  return loaded;
}

std::future<LoadedFont> LoadFontInBackground(const std::string& fontPath, const std::string& cacheDir) {
  return std::async(std::launch::async, [fontPath, cacheDir] { return LoadFont(fontPath, cacheDir); });
}

}  // namespace platform::sdl
