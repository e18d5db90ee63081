// Everything drawn from the font atlas and the UI layer: the glyphs of a view's world-space
// labels (which MeshPass draws, depth-tested against the meshes, fogged like them) and the
// screen-space UI on top.
#pragma once

#include "engine/assets.h"
#include "gl/font_atlas.h"
#include "gl/gl_program.h"
#include "gl/gl_view.h"
#include "gl/lazy_program.h"
#include "gl/texture_cache.h"
#include "gl/ui_geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::gl {

class OverlayPass {
 public:
  // The programs link when first drawn with (LinkAll links them now), through the cache
  // when one is given. The atlas's chain, when made beforehand (LoadFontAhead), is
  // only uploaded; without one (or one of another size) it is made here.
  static std::unique_ptr<OverlayPass> Create(const FontAtlas& font, ProgramCache* cache = nullptr,
                                             const MipChain& atlasChain = {});
  bool LinkAll(std::string& error);
  // The view's labels as glyph instances for MeshPass::DrawLabels, from atlas() at edge().
  const std::vector<MeshInstance>& WorldLabels(const ViewSetup& view, const std::vector<engine::RenderList::TextItem>& texts);
  GLuint atlas() const { return atlas_.get(); }
  float edge() const { return font_.edge(); }
  void DrawUi(const std::vector<engine::RenderList::UiItem>& items, const engine::Assets& assets,
              TextureCache& textures, int width, int height, DrawStats& stats);

 private:
  explicit OverlayPass(const FontAtlas& font) : font_(font) {}
  void init(ProgramCache* cache, const MipChain& atlasChain);
  void uploadAtlas(const MipChain& chain);
  void ensureQuadIndices(std::size_t quads);

  const FontAtlas& font_;
  GlTexture atlas_;
  GlBuffer quadIndices_;  // 0 1 2, 0 2 3 for every quad
  std::size_t quadIndexCapacity_ = 0;

  // The UI program's two cuts: without and with the sphere picture (gl_shaders.cpp).
  struct UiProgram {
    LazyProgram program;
    GLint screen = -1, texture = -1, edge = -1;
  };
  // Makes the cut current with the frame's uniforms; false when it does not build.
  bool useUi(UiProgram& cut, int width, int height);

  UiProgram ui_, uiSphere_;
  GlVertexArray uiVao_;
  GlBuffer uiVertices_;
  UiGeometry uiGeometry_;

  std::vector<MeshInstance> labels_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace platform::gl
