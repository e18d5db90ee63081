// Texture uploads with their mipmap chain made on the CPU. A software rasteriser builds
// glGenerateMipmap's levels with blit shaders it compiles on first use, which costs tens of
// milliseconds at start-up; a 2x2 box filter here costs well under one.
#pragma once

#include "gl/gl_api.h"

#include <cstdint>
#include <vector>

namespace platform::gl {

// Makes a tightly packed w x h image with `channels` (1 to 4) bytes a texel its next smaller
// level, in place at the front of the same bytes: each texel the rounded mean of a 2x2
// block; an odd size drops its last row or column, and a side one texel long repeats it.
void HalveInPlace(std::uint8_t* pixels, int w, int h, int channels);
// As HalveInPlace, the smaller level written to `out` (which may be `pixels`).
void Halve(const std::uint8_t* pixels, int w, int h, int channels, std::uint8_t* out);

// A whole mip chain kept in memory, level 0 first and each smaller level after it, for an
// upload on a thread other than the one that makes it.
struct MipChain {
  int width = 0, height = 0, channels = 4;
  std::vector<std::uint8_t> bytes;
};
MipChain MakeMipChain(const std::vector<std::uint8_t>& pixels, int w, int h, int channels);
// As UploadMipmapped, from a chain made before.
void UploadMipChain(const MipChain& chain);

// Gives the bound GL_TEXTURE_2D, which must be fresh (its storage is made immutable here),
// pixels (rows in stored order) as level 0 and every smaller level down to 1x1, each made
// in the same bytes (no fresh memory: on the first frame every fresh page is a fault).
// channels 1: GL_R8, 4: GL_RGBA8.
void UploadMipmapped(std::vector<std::uint8_t> pixels, int w, int h, int channels);

}  // namespace platform::gl
