// GL textures for the engine's named textures: uploaded on first use and again whenever the
// texture's version moves on. Pixels are premultiplied by alpha on upload so filtered edges
// of sprites blend without dark fringes. The pixels of a texture the assets can paint again
// are taken from them for the upload: the GL copy is the one drawn from.
#pragma once

#include "engine/assets.h"
#include "gl/gl_program.h"
#include "gl/mip_chain.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace platform::gl {

// A texture's upload made ready before its context is: its pixels premultiplied and its mip
// chain made, on whichever thread has the time (a launch's session thread, while the context
// starts), so that the first frame only hands the bytes to the driver.
struct PreparedTexture {
  std::string name;
  std::uint32_t version = 0;
  MipChain chain;
};
// On the thread that owns the assets (a lookup may paint): the named textures ready for
// TextureCache::Adopt; unknown names are left out. The pixels are taken from the assets as
// an upload takes them (so one not adopted after all is painted again when next needed).
std::vector<PreparedTexture> PrepareTextures(const engine::Assets& assets, const std::vector<std::string>& names);

class TextureCache {
 public:
  TextureCache();
  // The GL texture for a name, or the 1x1 white texture when the name is empty or unknown.
  GLuint Get(const engine::Assets& assets, const std::string& name);
  // Textures made ready elsewhere; each is uploaded from its chain when first asked for
  // while the assets still hold that version, and dropped unused otherwise.
  void Adopt(std::vector<PreparedTexture> prepared);
  GLuint white() const { return white_.get(); }
  int uploads() const { return uploads_; }  // since construction

 private:
  struct Entry {
    GlTexture texture;
    std::uint32_t version = 0;
  };
  void upload(std::vector<std::uint8_t> rgba, int width, int height, Entry& entry);
  GLuint uploadPrepared(const PreparedTexture& prepared, Entry& entry);

  GlTexture white_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<std::string, PreparedTexture> prepared_;
  int uploads_ = 0;
};

}  // namespace platform::gl
