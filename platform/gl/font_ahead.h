// The UI font as a launch makes it ready off the GL thread while the window or the context
// opens: read (or baked), and its atlas's mip chain made, so that the renderer only hands
// the chain to the driver.
#pragma once

#include "gl/font_atlas.h"
#include "gl/mip_chain.h"

#include <future>
#include <string>

namespace platform::gl {

struct FontAhead {
  LoadedFont font;
  MipChain atlasChain;  // empty when the font failed
};

// LoadFont and the atlas's chain, on a thread of their own.
std::future<FontAhead> LoadFontAhead(const std::string& fontPath, const std::string& cacheDir = {});

}  // namespace platform::gl
