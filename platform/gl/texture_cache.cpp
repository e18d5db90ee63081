#include "gl/texture_cache.h"

#include "gl/mip_chain.h"

#include <vector>

namespace platform::gl {

namespace {

std::vector<std::uint8_t> premultiplied(const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> out(rgba.size());
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    for (std::size_t k = 0; k < 3; ++k) out[i + k] = static_cast<std::uint8_t>((rgba[i + k] * a + 127) / 255);
    out[i + 3] = static_cast<std::uint8_t>(a);
  }
  return out;
}

}  // namespace

TextureCache::TextureCache() : white_(MakeTexture()) {
  const std::uint8_t pixel[4] = {255, 255, 255, 255};
  glBindTexture(GL_TEXTURE_2D, white_.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GLuint TextureCache::Get(const engine::Assets& assets, const std::string& name) {
  if (name.empty()) return white_.get();
  const engine::Texture* texture = assets.FindTexture(name);
  if (!texture || texture->width <= 0 || texture->height <= 0 ||
      texture->rgba.size() < static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4)
    return white_.get();
  Entry& entry = entries_[name];
  // Changed pixels and a replaced texture both come with a higher version.
  if (!entry.texture || entry.version != texture->version) upload(*texture, entry);
  return entry.texture.get();
}

void TextureCache::upload(const engine::Texture& texture, Entry& entry) {
  if (!entry.texture) entry.texture = MakeTexture();
  entry.version = texture.version;
  const std::vector<std::uint8_t> pixels = premultiplied(texture.rgba);
  glBindTexture(GL_TEXTURE_2D, entry.texture.get());
  UploadMipmapped(pixels, texture.width, texture.height, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  ++uploads_;
}

}  // namespace platform::gl
