// Bakes the page's glyph atlas at build time, under Node, with the same code the page runs:
//   node skystep_glyph_atlas.js FONT OUT_DIR
// writes OUT_DIR/glyph-atlas.bin, the cache the page then reads instead of baking the
// distance fields itself (a few hundred milliseconds of the phone's start-up). A cache that
// does not match the font the page ships is ignored, and the page bakes as before.
#include "gl/font_atlas.h"

#include <cstdio>
#include <filesystem>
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
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(argv[2]) / "glyph-atlas.bin", ec)) {
    std::fprintf(stderr, "glyph atlas: could not write the cache in %s\n", argv[2]);
    return 1;
  }
  std::printf("glyph atlas: %d x %d texels, %zu glyphs\n", atlas->width(), atlas->height(), atlas->glyphs().size());
  return 0;
}
