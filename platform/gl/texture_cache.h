// GL textures for the engine's named textures: uploaded on first use and again whenever the
// texture's version moves on. Pixels are premultiplied by alpha on upload so filtered edges
// of sprites blend without dark fringes. The pixels of a texture the assets can paint again
// are taken from them for the upload: the GL copy is the one drawn from.
#pragma once

#include "engine/assets.h"
#include "gl/gl_program.h"

#include <string>
#include <unordered_map>

namespace platform::gl {

class TextureCache {
 public:
  TextureCache();
  // The GL texture for a name, or the 1x1 white texture when the name is empty or unknown.
  GLuint Get(const engine::Assets& assets, const std::string& name);
  GLuint white() const { return white_.get(); }
  int uploads() const { return uploads_; }  // since construction

 private:
  struct Entry {
    GlTexture texture;
    std::uint32_t version = 0;
  };
  void upload(std::vector<std::uint8_t> rgba, int width, int height, Entry& entry);

  GlTexture white_;
  std::unordered_map<std::string, Entry> entries_;
  int uploads_ = 0;
};

}  // namespace platform::gl
