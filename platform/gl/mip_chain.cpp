#include "gl/mip_chain.h"

#include <algorithm>

namespace platform::gl {

namespace {

// One output row from two input rows; dx is the step to a texel's right neighbour (0 on
// an image one texel wide, where the column repeats). Written in place: every texel goes
// at or before the first input byte still to be read.
template <std::size_t CN>
void halveRow(const std::uint8_t* r0, const std::uint8_t* r1, std::size_t dx, std::uint8_t* out, int texels) {
  for (int x = 0; x < texels; ++x, r0 += 2 * CN, r1 += 2 * CN, out += CN)
    for (std::size_t c = 0; c < CN; ++c)
      out[c] = static_cast<std::uint8_t>((r0[c] + r0[c + dx] + r1[c] + r1[c + dx] + 2u) >> 2);
}

template <std::size_t CN>
void halve(std::uint8_t* pixels, int w, int h) {
  const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
  const std::size_t stride = static_cast<std::size_t>(w) * CN;
  const std::size_t dx = w > 1 ? CN : 0;
  for (int y = 0; y < nh; ++y) {
    const std::uint8_t* r0 = pixels + static_cast<std::size_t>(2 * y) * stride;
    const std::uint8_t* r1 = h > 1 ? r0 + stride : r0;  // odd sizes drop the last row or column
    halveRow<CN>(r0, r1, dx, pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) * CN, nw);
  }
}

}  // namespace

void HalveInPlace(std::uint8_t* pixels, int w, int h, int channels) {
  switch (channels) {
    case 1: halve<1>(pixels, w, h); break;
    case 2: halve<2>(pixels, w, h); break;
    case 3: halve<3>(pixels, w, h); break;
    default: halve<4>(pixels, w, h); break;
  }
}

void UploadMipmapped(std::vector<std::uint8_t> pixels, int w, int h, int channels) {
  const GLenum internal = channels == 1 ? GL_R8 : GL_RGBA8;
  const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
  GLsizei levels = 1;
  for (int side = std::max(w, h); side > 1; side /= 2) ++levels;
  // The whole chain at once: levels given one by one are each stored apart, then copied
  // into one chain at the first draw, twice the memory and copying for the driver.
  glTexStorage2D(GL_TEXTURE_2D, levels, internal, w, h);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (GLint l = 0; l < levels; ++l) {
    if (l > 0) {
      HalveInPlace(pixels.data(), w, h, channels);
      w = std::max(w / 2, 1);
      h = std::max(h / 2, 1);
    }
    glTexSubImage2D(GL_TEXTURE_2D, l, 0, 0, w, h, format, GL_UNSIGNED_BYTE, pixels.data());
  }
}

}  // namespace platform::gl
