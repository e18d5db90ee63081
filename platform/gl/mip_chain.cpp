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
void halve(const std::uint8_t* pixels, int w, int h, std::uint8_t* out) {
  const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
  const std::size_t stride = static_cast<std::size_t>(w) * CN;
  const std::size_t dx = w > 1 ? CN : 0;
  for (int y = 0; y < nh; ++y) {
    const std::uint8_t* r0 = pixels + static_cast<std::size_t>(2 * y) * stride;
    const std::uint8_t* r1 = h > 1 ? r0 + stride : r0;  // odd sizes drop the last row or column
    halveRow<CN>(r0, r1, dx, out + static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) * CN, nw);
  }
}

GLsizei levelCount(int w, int h) {
  GLsizei levels = 1;
  for (int side = std::max(w, h); side > 1; side /= 2) ++levels;
  return levels;
}

std::size_t levelBytes(int w, int h, int channels) {
  return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(channels);
}

// The whole chain's storage at once: levels given one by one are each stored apart, then
// copied into one chain at the first draw, twice the memory and copying for the driver.
void allocateChain(GLsizei levels, int w, int h, int channels) {
  glTexStorage2D(GL_TEXTURE_2D, levels, channels == 1 ? GL_R8 : GL_RGBA8, w, h);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

void uploadLevel(GLint level, int w, int h, int channels, const std::uint8_t* pixels) {
  glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, channels == 1 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

}  // namespace

void Halve(const std::uint8_t* pixels, int w, int h, int channels, std::uint8_t* out) {
  switch (channels) {
    case 1: halve<1>(pixels, w, h, out); break;
    case 2: halve<2>(pixels, w, h, out); break;
    case 3: halve<3>(pixels, w, h, out); break;
    default: halve<4>(pixels, w, h, out); break;
  }
}

void HalveInPlace(std::uint8_t* pixels, int w, int h, int channels) { Halve(pixels, w, h, channels, pixels); }

void UploadMipmapped(std::vector<std::uint8_t> pixels, int w, int h, int channels) {
  const GLsizei levels = levelCount(w, h);
  allocateChain(levels, w, h, channels);
  for (GLint l = 0; l < levels; ++l) {
    if (l > 0) {
      HalveInPlace(pixels.data(), w, h, channels);
      w = std::max(w / 2, 1);
      h = std::max(h / 2, 1);
    }
    uploadLevel(l, w, h, channels, pixels.data());
  }
}

MipChain MakeMipChain(const std::vector<std::uint8_t>& pixels, int w, int h, int channels) {
  MipChain chain{w, h, channels, {}};
  std::size_t total = 0;
  for (int lw = w, lh = h, l = 0; l < levelCount(w, h); ++l, lw = std::max(lw / 2, 1), lh = std::max(lh / 2, 1))
    total += levelBytes(lw, lh, channels);
  chain.bytes.resize(total);
  std::copy_n(pixels.begin(), std::min(pixels.size(), levelBytes(w, h, channels)), chain.bytes.begin());
  std::size_t at = 0;
  for (int l = 1; l < levelCount(w, h); ++l) {
    const std::size_t next = at + levelBytes(w, h, channels);
    Halve(chain.bytes.data() + at, w, h, channels, chain.bytes.data() + next);
    at = next;
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
  }
  return chain;
}

void UploadMipChain(const MipChain& chain) {
  int w = chain.width, h = chain.height;
  const GLsizei levels = levelCount(w, h);
  allocateChain(levels, w, h, chain.channels);
  std::size_t at = 0;
  for (GLint l = 0; l < levels; ++l) {
    uploadLevel(l, w, h, chain.channels, chain.bytes.data() + at);
    at += levelBytes(w, h, chain.channels);
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
  }
}

}  // namespace platform::gl
