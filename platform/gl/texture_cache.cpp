#include "gl/texture_cache.h"

#include "gl/mip_chain.h"

#include <vector>

namespace platform::gl {

namespace {

// Colour times alpha, rounded, in place (fresh memory costs a first frame more than the
// arithmetic): (t + t / 256) / 256 with t = c * a + 128 is exactly round(c * a / 255).
void premultiply(std::vector<std::uint8_t>& rgba) {
  std::uint8_t* p = rgba.data();
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned a = p[i + 3];
    for (std::size_t k = 0; k < 3; ++k) {
      const unsigned t = p[i + k] * a + 128u;
      p[i + k] = static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
    }
  }
}

bool hasPixels(const engine::Texture* t) {
  return t && t->width > 0 && t->height > 0 &&
         t->rgba.size() >= static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4;
}

void setSampling() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

std::vector<PreparedTexture> PrepareTextures(const engine::Assets& assets, const std::vector<std::string>& names) {
  std::vector<PreparedTexture> prepared;
  for (const std::string& name : names) {
    const engine::Texture* texture = assets.FindTexture(name);
    if (!hasPixels(texture)) continue;
    std::vector<std::uint8_t> rgba = assets.TakePixels(name);  // as an upload would
    premultiply(rgba);
    prepared.push_back({name, texture->version, MakeMipChain(rgba, texture->width, texture->height, 4)});
  }
  return prepared;
}

void TextureCache::Adopt(std::vector<PreparedTexture> prepared) {
  for (PreparedTexture& p : prepared) prepared_[p.name] = std::move(p);
}

TextureCache::TextureCache() : white_(MakeTexture()) {
  const std::uint8_t pixel[4] = {255, 255, 255, 255};
  glBindTexture(GL_TEXTURE_2D, white_.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GLuint TextureCache::Get(const engine::Assets& assets, const std::string& name) {
  if (name.empty()) return white_.get();
  const std::uint32_t version = assets.TextureVersion(name);
  if (version == 0) return white_.get();
  // Changed pixels and a replaced texture both come with a higher version.
  if (auto known = entries_.find(name); known != entries_.end() && known->second.version == version)
    return known->second.texture.get();
  if (auto ready = prepared_.find(name); ready != prepared_.end()) {
    PreparedTexture p = std::move(ready->second);
    prepared_.erase(ready);
    if (p.version == version) return uploadPrepared(p, entries_[name]);
  }
  const engine::Texture* texture = assets.FindTexture(name);
  if (!hasPixels(texture)) return white_.get();
  Entry& entry = entries_[name];
  entry.version = texture->version;
  upload(assets.TakePixels(name), texture->width, texture->height, entry);
  return entry.texture.get();
}

void TextureCache::upload(std::vector<std::uint8_t> rgba, int width, int height, Entry& entry) {
  entry.texture = MakeTexture();  // a fresh one each time: the storage is immutable
  premultiply(rgba);
  glBindTexture(GL_TEXTURE_2D, entry.texture.get());
  UploadMipmapped(std::move(rgba), width, height, 4);
  setSampling();
  ++uploads_;
}

GLuint TextureCache::uploadPrepared(const PreparedTexture& prepared, Entry& entry) {
  entry.texture = MakeTexture();
  entry.version = prepared.version;
  glBindTexture(GL_TEXTURE_2D, entry.texture.get());
  UploadMipChain(prepared.chain);
  setSampling();
  ++uploads_;
  return entry.texture.get();
}

}  // namespace platform::gl
