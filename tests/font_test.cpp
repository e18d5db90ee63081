// The UI font from a file given on the command line: a file that is not a usable font (text,
// a directory, cut short, damaged bytes) is refused with a reason, never read past its end,
// and the game goes on with the default font and one line saying so.
#include "gl/font_atlas.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::gl::FindDefaultFont;
using platform::gl::FontAtlas;
using platform::gl::LoadFont;
using skystep_test::TempDir;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The default font with bytes flipped at seeded places from `from` on: the tables stay where
// the directory says, their contents are garbage.
std::string Damaged(std::string font, unsigned seed, std::size_t from) {
  for (int i = 0; i < 400; ++i) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t at = from + (seed >> 8) % (font.size() - from);
    font[at] = static_cast<char>(seed >> 3);
  }
  return font;
}

struct BadFont {
  const char* name;
  std::function<std::string(const TempDir&, const std::string& good)> make;  // returns the path
};

TEST(FontFileTest, ABadFontFileIsRefusedAndTheDefaultFontTakesItsPlace) {
  const std::string defaultPath = FindDefaultFont();
  if (defaultPath.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const std::string good = Bytes(defaultPath);
  ASSERT_GT(good.size(), 100000u);

  const std::vector<BadFont> cases = {
      {"a text file", [](const TempDir& d, const std::string&) { Write(d / "passwd", "root:x:0:0:root:/root:/bin/bash\n"); return d / "passwd"; }},
      {"an empty file", [](const TempDir& d, const std::string&) { Write(d / "empty.ttf", ""); return d / "empty.ttf"; }},
      {"a directory", [](const TempDir& d, const std::string&) { fs::create_directory(d / "dir.ttf"); return d / "dir.ttf"; }},
      {"a missing file", [](const TempDir& d, const std::string&) { return d / "missing.ttf"; }},
      {"the header only", [](const TempDir& d, const std::string& g) { Write(d / "cut.ttf", g.substr(0, 12)); return d / "cut.ttf"; }},
      {"the table directory only", [](const TempDir& d, const std::string& g) { Write(d / "cut.ttf", g.substr(0, 400)); return d / "cut.ttf"; }},
      {"cut at a tenth", [](const TempDir& d, const std::string& g) { Write(d / "cut.ttf", g.substr(0, g.size() / 10)); return d / "cut.ttf"; }},
      {"cut in half", [](const TempDir& d, const std::string& g) { Write(d / "cut.ttf", g.substr(0, g.size() / 2)); return d / "cut.ttf"; }},
      {"damaged tables", [](const TempDir& d, const std::string& g) { Write(d / "bad.ttf", Damaged(g, 1, 400)); return d / "bad.ttf"; }},
      {"damaged tables, another seed", [](const TempDir& d, const std::string& g) { Write(d / "bad.ttf", Damaged(g, 2, 400)); return d / "bad.ttf"; }},
      {"damaged directory", [](const TempDir& d, const std::string& g) { Write(d / "bad.ttf", Damaged(g, 3, 0)); return d / "bad.ttf"; }},
  };
  for (const BadFont& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = c.make(dir, good);
    std::string error;
    const std::unique_ptr<FontAtlas> direct = FontAtlas::Load(path, error);
    if (direct) {
      // FreeType may read what is left of a damaged font: then whatever it baked fits the atlas.
      EXPECT_GT(direct->width(), 0);
      EXPECT_EQ(direct->pixels().size(), static_cast<std::size_t>(direct->width()) * static_cast<std::size_t>(direct->height()));
      continue;
    }
    EXPECT_NE(error.find(path), std::string::npos) << error;

    const platform::gl::LoadedFont loaded = LoadFont(path);
    ASSERT_NE(loaded.atlas, nullptr) << loaded.error;
    EXPECT_TRUE(loaded.error.empty());
    EXPECT_NE(loaded.notice.find(path), std::string::npos) << loaded.notice;
    EXPECT_NE(loaded.notice.find("default font"), std::string::npos) << loaded.notice;
    EXPECT_EQ(loaded.notice.find('\n'), std::string::npos) << "one line";
  }
}

TEST(FontFileTest, TheDefaultFontBakesEveryPrintableLetter) {
  const std::string defaultPath = FindDefaultFont();
  if (defaultPath.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const platform::gl::LoadedFont loaded = LoadFont("");
  ASSERT_NE(loaded.atlas, nullptr) << loaded.error;
  EXPECT_TRUE(loaded.notice.empty());
  const FontAtlas& font = *loaded.atlas;
  EXPECT_GT(font.ascent(), 0.5f);
  EXPECT_GT(font.capHeight(), 0.5f);
  EXPECT_LT(font.capHeight(), font.ascent());
  EXPECT_GT(font.lineHeight(), font.ascent());
  for (char32_t c = U'!'; c < 127; ++c) {
    const platform::gl::Glyph& g = font.glyph(c);
    EXPECT_GT(g.w, 2 * FontAtlas::kPadding) << static_cast<char>(c);
    EXPECT_GT(g.advance, 0.1f) << static_cast<char>(c);
    if (!std::isalnum(static_cast<int>(c))) continue;
    // A letter's or digit's middle row crosses its outline: inside is above the edge value.
    bool inside = false;
    for (int x = 0; x < g.w; ++x)
      inside |= font.pixels()[static_cast<std::size_t>((g.y + g.h / 2) * font.width() + g.x + x)] > FontAtlas::kEdge;
    EXPECT_TRUE(inside) << static_cast<char>(c);
  }
  EXPECT_EQ(font.glyph(U' ').w, 0);
  EXPECT_GT(font.glyph(U' ').advance, 0.1f);
  EXPECT_LT(font.kerning(U'A', U'V'), 0.0f) << "DejaVu kerns AV";
}

}  // namespace
