// The shipped glyph atlas file with every byte stored as its difference from the byte one atlas
// row before it. A distance field changes smoothly down a column, so the differences are
// small and repeat: the page's download of the atlas compresses to about two thirds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::web {

// Bytes of one row of the page's glyph atlas (the atlas's fixed width, one byte a texel).
inline constexpr std::size_t kGlyphAtlasRowBytes = 1024;

// Each byte less the one stride bytes before it (mod 256); the first stride bytes as they are.
std::string StrideDifferences(std::string_view bytes, std::size_t stride);
// The inverse: StrideSums(StrideDifferences(b, s), s) == b.
std::string StrideSums(std::string_view differences, std::size_t stride);

}  // namespace platform::web
