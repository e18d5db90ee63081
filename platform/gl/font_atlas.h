// A signed-distance glyph atlas baked from a TrueType or OpenType font at start-up, read with
// FreeType, which is made for font files from anywhere. One bake serves
// every size: the UI's 30-120 px labels and the world-space "+N" labels sample the same
// single-channel atlas, and the shader sharpens the edge to the pixel it lands on. The bake
// (over 100 ms of CPU) can be kept in a cache file, so that only a launch with a new font,
// or new bake settings, pays for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::gl {

struct Glyph {
  // Atlas texel rectangle of the glyph's distance field.
  int x = 0, y = 0, w = 0, h = 0;
  // Offset of that rectangle's top left from the pen on the baseline, and the advance, in
  // em units (multiply by the font size in pixels); y grows downwards.
  float offsetX = 0, offsetY = 0, advance = 0;
};

class FontAtlas {
 public:
  // Reads and bakes the font; null (and error filled) when the file is missing or unusable.
  // With a cache directory, a bake of the same font file with the same settings is read
  // from there instead, and a fresh bake is stored there (a failure to store is silent: the
  // next launch bakes again).
  static std::unique_ptr<FontAtlas> Load(const std::string& path, std::string& error,
                                         const std::string& cacheDir = {});
  ~FontAtlas();

  // An atlas from the bytes of a cache file made for key, without its font (so no kerning);
  // null when they are not such a file. For checking the cache's reader against damage.
  static std::unique_ptr<FontAtlas> FromCacheBytes(const std::string& bytes, std::uint64_t key);
  // The key a cache file's bytes say they were made for (0 when too short to say).
  static std::uint64_t CacheKeyOf(const std::string& bytes);
  // Every glyph of the atlas, by code point.
  const std::unordered_map<char32_t, Glyph>& glyphs() const { return glyphs_; }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // distance, rows top down
  // Distance units: 0.5 of the 0..1 range is the glyph edge; one em spans this many of them.
  float edge() const { return kEdge / 255.0f; }
  float bakeSize() const { return static_cast<float>(kBakePixels); }  // pixels per em in the atlas

  // The glyph for a code point; code points the font lacks map to '?'.
  const Glyph& glyph(char32_t codepoint) const;
  float kerning(char32_t left, char32_t right) const;  // em units
  float ascent() const { return ascent_; }             // em units above the baseline
  float descent() const { return descent_; }           // em units below it (positive)
  float lineHeight() const { return lineHeight_; }     // em units, baseline to baseline
  float capHeight() const { return capHeight_; }       // em units
  // Why a cache file in the cache directory was ignored (a link, a folder, ...); empty when
  // it was used, missing or merely stale.
  const std::string& cacheNotice() const { return cacheNotice_; }
  // True when the atlas was read from the cache directory's file instead of baked now.
  bool fromCache() const { return fromCache_; }

  static constexpr int kBakePixels = 48;  // em size of the baked glyphs
  static constexpr int kPadding = 6;      // texels of distance field around each glyph
  static constexpr int kEdge = 128;       // 0..255 value on the outline

 private:
  struct Impl;
  FontAtlas();
  bool bake(std::string& error);
  // The cache file's key: the font file's bytes and every setting that shapes the bake.
  std::uint64_t cacheKey() const;
  bool readCache(const std::string& file, std::uint64_t key);
  bool parseCache(const std::string& bytes, std::uint64_t key);
  void writeCache(const std::string& file, std::uint64_t key) const;

  std::unique_ptr<Impl> impl_;
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  Glyph missing_;
  std::string cacheNotice_;
  bool fromCache_ = false;
  float ascent_ = 0.8f, descent_ = 0.2f, lineHeight_ = 1.2f, capHeight_ = 0.7f;
};

// The DejaVu Sans Bold the system fonts package installs; empty when it is not there.
std::string FindDefaultFont();

// A font read and baked, or why not.
struct LoadedFont {
  std::unique_ptr<FontAtlas> atlas;  // null on failure
  std::string error;
  std::string notice;  // one line for the player when the given font gave way to the default
};

// Reads and bakes the font (or reads the bake cached in cacheDir); empty path: FindDefaultFont.
// A given font that cannot be used (missing, not a font, damaged) gives the default font and
// a notice saying why.
LoadedFont LoadFont(const std::string& fontPath, const std::string& cacheDir = {});

}  // namespace platform::gl
