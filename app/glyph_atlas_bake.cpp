// Bakes the page's glyph atlas at build time, under Node, with the same code the page runs:
//   node skystep_glyph_atlas.js FONT OUT_DIR
// leaves OUT_DIR/glyph-atlas.rows, the atlas cache (glyph-atlas.bin, also left there) with its
// bytes as differences down the atlas's rows, which the page unpacks and reads instead of
// baking the distance fields itself (a few hundred milliseconds of a phone's start-up). A
// cache that does not fit the font the page ships is ignored there, and the page bakes.
#include "gl/font_atlas.h"
#include "web/stride_delta.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FONT OUT_DIR\n", argv[0]);
    return 2;
  }
  std::string error;
  const auto atlas = platform::gl::FontAtlas::Load(argv[1], error, argv[2]);
  if (!atlas) {
    std::fprintf(stderr, "glyph atlas: %s\n", error.c_str());
    return 1;
  }
  if (static_cast<std::size_t>(atlas->width()) != platform::web::kGlyphAtlasRowBytes) {
    std::fprintf(stderr, "glyph atlas: %d texels wide, the page unpacks rows of %zu\n", atlas->width(),
                 platform::web::kGlyphAtlasRowBytes);
    return 1;
  }
  const std::filesystem::path dir(argv[2]);
  std::ifstream in(dir / "glyph-atlas.bin", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    std::fprintf(stderr, "glyph atlas: could not write the cache in %s\n", argv[2]);
    return 1;
  }
  const std::string rows = platform::web::StrideDifferences(bytes, platform::web::kGlyphAtlasRowBytes);
  std::ofstream out(dir / "glyph-atlas.rows", std::ios::binary | std::ios::trunc);
  if (!out.write(rows.data(), static_cast<std::streamsize>(rows.size())) || !out.flush()) {
    std::fprintf(stderr, "glyph atlas: could not write %s\n", (dir / "glyph-atlas.rows").string().c_str());
    return 1;
  }
  std::printf("glyph atlas: %d x %d texels, %zu glyphs\n", atlas->width(), atlas->height(), atlas->glyphs().size());
  return 0;
}
