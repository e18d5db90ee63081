#include "gl/font_atlas.h"

#include <engine/data_file.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

namespace platform::gl {

namespace {

// A FreeType library and one face of a font held in memory. FreeType is made to read fonts
// from anywhere, damaged or hostile ones included; a face serves one thread at a time, so
// each baking thread opens its own over the same bytes.
class Face {
 public:
  Face(const std::vector<unsigned char>& file, std::string& error) {
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      error = "FreeType could not start";
      return;
    }
    FT_UInt spread = FontAtlas::kPadding;  // texels of distance field on each side of the outline
    FT_Property_Set(library_, "sdf", "spread", &spread);
    if (FT_New_Memory_Face(library_, file.data(), static_cast<FT_Long>(file.size()), 0, &face_) != 0) {
      face_ = nullptr;
      error = "not a font FreeType can read";
      return;
    }
    if (!FT_IS_SCALABLE(face_) || face_->units_per_EM == 0) {
      error = "not an outline font";
      return;
    }
    if (FT_Set_Pixel_Sizes(face_, 0, FontAtlas::kBakePixels) != 0) error = "the font cannot be scaled";
  }
  ~Face() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  FT_Face get() const { return face_; }
  float unitsToEm(long units) const { return static_cast<float>(units) / static_cast<float>(face_->units_per_EM); }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

}  // namespace

struct FontAtlas::Impl {
  std::vector<unsigned char> file;  // the face reads from these bytes for as long as it lives
  std::unique_ptr<Face> face;       // kerning lookups, on the renderer's thread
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

constexpr std::uintmax_t kMaxFontBytes = 64u << 20;  // past any UI font; a guard against reading a disk image
// The largest glyph box that is baked: two ems and the field around it. A font whose outline
// runs far past its em (damaged or hostile) loses that glyph instead of growing the atlas
// past what a GL texture takes.
constexpr int kMaxGlyphSide = 2 * FontAtlas::kBakePixels + 2 * FontAtlas::kPadding;

// The file's bytes, or why they cannot be had: only a regular file of a sane size is read.
std::vector<unsigned char> readFile(const std::string& path, std::string& error) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = "no such file";
    return {};
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = "not a regular file";
    return {};
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size == 0 || size > kMaxFontBytes) {
    error = ec ? ec.message() : size == 0 ? "an empty file" : "larger than any font (over 64 MiB)";
    return {};
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot be read";
    return {};
  }
  return bytes;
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
  std::vector<std::uint8_t> sdf;  // w * h texels, rows top down; empty: nothing to draw (a space)
  Glyph glyph;
};

// Renders one glyph's distance field at the face's size, with its metrics in texels (the
// caller makes them em). A glyph that will not render, or is too large, keeps no field.
void bakeGlyph(FT_Face face, BakedGlyph& g) {
  if (FT_Load_Char(face, g.codepoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return;
  FT_GlyphSlot slot = face->glyph;
  g.glyph.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;  // 16.16 pixels
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) return;
  const FT_Bitmap& bm = slot->bitmap;
  const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || w <= 0 || h <= 0 || w > kMaxGlyphSide || h > kMaxGlyphSide) return;
  g.glyph.w = w;
  g.glyph.h = h;
  g.glyph.offsetX = static_cast<float>(slot->bitmap_left);
  g.glyph.offsetY = -static_cast<float>(slot->bitmap_top);  // y grows downwards
  g.sdf.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int row = 0; row < h; ++row) {
    // A negative pitch stores the rows bottom up.
    const int from = bm.pitch >= 0 ? row : h - 1 - row;
    std::memcpy(g.sdf.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w),
                bm.buffer + static_cast<std::ptrdiff_t>(from) * std::abs(bm.pitch), static_cast<std::size_t>(w));
  }
}

// The distance fields are the start-up's heaviest work (about a millisecond a glyph) and
// independent of each other: they bake on a few threads, each with its own face and taking
// every n-th glyph; the packing after stays in code point order, so the atlas is the same
// however many run.
void bakeFields(const std::vector<unsigned char>& file, std::vector<BakedGlyph>& glyphs) {
  const auto bakeEvery = [&](std::size_t first, std::size_t step) {
    std::string error;
    Face face(file, error);
    if (!error.empty()) return;  // read once already; a face that fails now bakes nothing
    for (std::size_t i = first; i < glyphs.size(); i += step) bakeGlyph(face.get(), glyphs[i]);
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

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path, std::string& error, const std::string& cacheDir) {
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  std::string why;
  atlas->impl_->file = readFile(path, why);
  if (atlas->impl_->file.empty()) {
    error = "cannot use font " + path + ": " + why;
    return nullptr;
  }
  atlas->impl_->face = std::make_unique<Face>(atlas->impl_->file, why);  // kept for kerning, cached or not
  const std::string cacheFile = cacheDir.empty() ? std::string() : (std::filesystem::path(cacheDir) / kCacheFileName).string();
  const std::uint64_t key = cacheFile.empty() ? 0 : atlas->cacheKey();
  if (why.empty() && !cacheFile.empty() && atlas->readCache(cacheFile, key)) {
    atlas->fromCache_ = true;
    return atlas;
  }
  if (!why.empty() || !atlas->bake(why)) {
    error = "cannot use font " + path + ": " + why;
    return nullptr;
  }
  if (!cacheFile.empty()) atlas->writeCache(cacheFile, key);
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

}  // namespace

std::uint64_t FontAtlas::cacheKey() const {
  std::uint64_t h = hashFile(impl_->file);
  const int settings[] = {kBakePixels, kPadding, kEdge, kAtlasWidth};
  h = hashBytes(h, settings, sizeof settings);
  const std::vector<char32_t> cps = bakedCodepoints();
  return hashBytes(h, cps.data(), cps.size() * sizeof(char32_t));
}

namespace {

// What a cache file holds, read field by field from its bytes; any read past the end fails.
class CacheReader {
 public:
  explicit CacheReader(const std::string& bytes) : bytes_(bytes) {}
  bool take(void* out, std::size_t size) {
    if (size > bytes_.size() - at_) return false;
    if (size) std::memcpy(out, bytes_.data() + at_, size);
    at_ += size;
    return true;
  }
  template <class T>
  bool value(T& out) {
    return take(&out, sizeof out);
  }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

constexpr int kMaxAtlasHeight = 16384;
constexpr std::uint32_t kMaxCachedGlyphs = 4096;
constexpr std::size_t kMaxCacheFile = 64 + kMaxCachedGlyphs * sizeof(CachedGlyph) +
                                      static_cast<std::size_t>(kAtlasWidth) * kMaxAtlasHeight;

// Inside an atlas of w x h, compared so that no sum can wrap (the fields are any int).
bool inside(const Glyph& g, int w, int h) {
  return g.x >= 0 && g.y >= 0 && g.w >= 0 && g.h >= 0 && g.x <= w && g.y <= h && g.w <= w - g.x && g.h <= h - g.y;
}

bool finite(const Glyph& g) {
  return std::isfinite(g.offsetX) && std::isfinite(g.offsetY) && std::isfinite(g.advance);
}

}  // namespace

bool FontAtlas::readCache(const std::string& file, std::uint64_t key) {
  std::string problem;
  const std::optional<std::string> bytes = engine::ReadDataFile(file, kMaxCacheFile, problem);
  if (!bytes) {
    if (!problem.empty()) cacheNotice_ = "ignored the glyph cache " + file + ": " + problem;
    return false;
  }
  return parseCache(*bytes, key);
}

std::unique_ptr<FontAtlas> FontAtlas::FromCacheBytes(const std::string& bytes, std::uint64_t key) {
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  if (!atlas->parseCache(bytes, key)) return nullptr;
  return atlas;
}

std::uint64_t FontAtlas::CacheKeyOf(const std::string& bytes) {
  std::uint64_t key = 0;
  if (bytes.size() >= sizeof kMagic + sizeof key) std::memcpy(&key, bytes.data() + sizeof kMagic, sizeof key);
  return key;
}

bool FontAtlas::parseCache(const std::string& bytes, std::uint64_t key) {
  CacheReader in(bytes);
  char magic[sizeof kMagic];
  std::uint64_t storedKey = 0;
  std::int32_t w = 0, h = 0;
  std::uint32_t count = 0;
  float metrics[4] = {};
  if (!in.take(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 || !in.value(storedKey) ||
      storedKey != key || !in.value(w) || !in.value(h) || w != kAtlasWidth || h <= 0 || h > kMaxAtlasHeight ||
      !in.take(metrics, sizeof metrics) || !in.value(count) || count > kMaxCachedGlyphs)
    return false;
  for (float m : metrics)
    if (!std::isfinite(m)) return false;
  std::vector<CachedGlyph> glyphs(count);
  if (!in.take(glyphs.data(), count * sizeof(CachedGlyph))) return false;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  if (!in.take(pixels.data(), pixels.size()) || !in.atEnd()) return false;
  for (const CachedGlyph& g : glyphs)  // a glyph outside the atlas means a damaged file
    if (!inside(g.glyph, w, h) || !finite(g.glyph)) return false;
  ascent_ = metrics[0];
  descent_ = metrics[1];
  lineHeight_ = metrics[2];
  capHeight_ = metrics[3];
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
  std::string out(kMagic, sizeof kMagic);
  const auto add = [&out](const auto& value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); };
  add(key);
  add(static_cast<std::int32_t>(width_));
  add(static_cast<std::int32_t>(height_));
  for (float v : {ascent_, descent_, lineHeight_, capHeight_}) add(v);
  add(static_cast<std::uint32_t>(glyphs_.size()));
  std::vector<CachedGlyph> sorted;  // in code point order, so a bake always writes the same file
  for (const auto& [cp, g] : glyphs_) sorted.push_back({static_cast<std::uint32_t>(cp), g});
  std::sort(sorted.begin(), sorted.end(), [](const CachedGlyph& a, const CachedGlyph& b) { return a.codepoint < b.codepoint; });
  for (const CachedGlyph& g : sorted) add(g);
  out.append(reinterpret_cast<const char*>(pixels_.data()), pixels_.size());
  std::string problem;
  engine::WriteDataFile(file, out, problem);  // a cache: the next launch bakes again if this fails
}


bool FontAtlas::bake(std::string& error) {
  const Face& face = *impl_->face;
  FT_Face f = face.get();
  ascent_ = face.unitsToEm(f->ascender);
  descent_ = -face.unitsToEm(f->descender);
  lineHeight_ = face.unitsToEm(f->height);
  if (FT_Load_Char(f, 'H', FT_LOAD_NO_SCALE) == 0) capHeight_ = face.unitsToEm(f->glyph->metrics.horiBearingY);

  std::vector<BakedGlyph> baked;
  for (char32_t cp : bakedCodepoints())
    if (FT_Get_Char_Index(f, cp) != 0) baked.push_back({cp, {}, {}});
  bakeFields(impl_->file, baked);
  const float perEm = static_cast<float>(kBakePixels);
  ShelfPacker packer(kAtlasWidth);
  for (BakedGlyph& g : baked) {
    g.glyph.advance /= perEm;
    g.glyph.offsetX /= perEm;
    g.glyph.offsetY /= perEm;
    if (!g.sdf.empty()) packer.place(g.glyph.w, g.glyph.h, g.glyph.x, g.glyph.y);
  }
  if (baked.empty()) {
    error = "the font has none of the baked glyphs";
    return false;
  }
  width_ = kAtlasWidth;
  height_ = (packer.usedHeight() + 3) / 4 * 4;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  for (BakedGlyph& g : baked) {
    for (int row = 0; row < g.glyph.h && !g.sdf.empty(); ++row)
      std::copy_n(g.sdf.begin() + static_cast<std::ptrdiff_t>(row * g.glyph.w), g.glyph.w,
                  pixels_.begin() + static_cast<std::ptrdiff_t>((g.glyph.y + row) * width_ + g.glyph.x));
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
  if (!impl_->face || !impl_->face->get()) return 0.0f;  // an atlas read from cache bytes alone
  FT_Face f = impl_->face->get();
  if (!FT_HAS_KERNING(f)) return 0.0f;
  FT_Vector k{};
  if (FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right), FT_KERNING_UNSCALED, &k) != 0) return 0.0f;
  return impl_->face->unitsToEm(k.x);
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
  if (!fontPath.empty()) {
    loaded.atlas = FontAtlas::Load(fontPath, loaded.error, cacheDir);
    if (loaded.atlas) {
      loaded.notice = loaded.atlas->cacheNotice();
      return loaded;
    }
    loaded.notice = loaded.error + "; using the default font";
    loaded.error.clear();
  }
  const std::string path = FindDefaultFont();
  if (path.empty())
    loaded.error = "no usable font given and DejaVu Sans Bold is not installed (fonts-dejavu-core)";
  else
    loaded.atlas = FontAtlas::Load(path, loaded.error, cacheDir);
  if (loaded.atlas && !loaded.atlas->cacheNotice().empty())
    loaded.notice += (loaded.notice.empty() ? "" : "; ") + loaded.atlas->cacheNotice();
  return loaded;
}

}  // namespace platform::gl
