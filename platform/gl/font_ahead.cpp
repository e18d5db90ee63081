#include "gl/font_ahead.h"

namespace platform::gl {

std::future<FontAhead> LoadFontAhead(const std::string& fontPath, const std::string& cacheDir) {
  return std::async(std::launch::async, [fontPath, cacheDir] {
    FontAhead ahead{LoadFont(fontPath, cacheDir), {}};
    if (const FontAtlas* atlas = ahead.font.atlas.get())
      ahead.atlasChain = MakeMipChain(atlas->pixels(), atlas->width(), atlas->height(), 1);
    return ahead;
  });
}

}  // namespace platform::gl
