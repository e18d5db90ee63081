// Texture uploads with their mipmap chain made on the CPU. A software rasteriser builds
// glGenerateMipmap's levels with blit shaders it compiles on first use, which costs tens of
// milliseconds at start-up; a 2x2 box filter here costs well under one.
#pragma once

#include "gl/gl_api.h"

#include <cstdint>
#include <vector>

namespace platform::gl {

// The next smaller level of a tightly packed image with `channels` bytes a texel: each
// texel the rounded mean of a 2x2 block (the last row or column repeats on odd sizes).
std::vector<std::uint8_t> HalveImage(const std::vector<std::uint8_t>& pixels, int w, int h, int channels);

// Uploads pixels (rows in stored order) as level 0 of the bound GL_TEXTURE_2D and every
// smaller level down to 1x1. channels 1: GL_R8, 4: GL_RGBA8.
void UploadMipmapped(const std::vector<std::uint8_t>& pixels, int w, int h, int channels);

}  // namespace platform::gl
