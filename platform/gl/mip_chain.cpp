#include "gl/mip_chain.h"

#include <algorithm>

namespace platform::gl {

std::vector<std::uint8_t> HalveImage(const std::vector<std::uint8_t>& pixels, int w, int h, int channels) {
  const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
  const auto cn = static_cast<std::size_t>(channels);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * cn);
  const auto at = [&](int x, int y, std::size_t c) {
    return static_cast<unsigned>(pixels[(static_cast<std::size_t>(std::min(y, h - 1)) * static_cast<std::size_t>(w) +
                                         static_cast<std::size_t>(std::min(x, w - 1))) * cn + c]);
  };
  for (int y = 0; y < nh; ++y)
    for (int x = 0; x < nw; ++x)
      for (std::size_t c = 0; c < cn; ++c) {
        const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                             at(2 * x + 1, 2 * y + 1, c);
        out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) + static_cast<std::size_t>(x)) * cn + c] =
            static_cast<std::uint8_t>((sum + 2) / 4);
      }
  return out;
}

void UploadMipmapped(const std::vector<std::uint8_t>& pixels, int w, int h, int channels) {
  const GLint internal = channels == 1 ? GL_R8 : GL_RGBA8;
  const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels.data());
  std::vector<std::uint8_t> level;
  const std::vector<std::uint8_t>* source = &pixels;
  for (GLint l = 1; w > 1 || h > 1; ++l) {
    level = HalveImage(*source, w, h, channels);
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
    glTexImage2D(GL_TEXTURE_2D, l, internal, w, h, 0, format, GL_UNSIGNED_BYTE, level.data());
    source = &level;
  }
}

}  // namespace platform::gl
