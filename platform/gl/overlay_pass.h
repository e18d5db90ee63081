// Everything drawn from the font atlas and the UI layer: the world-space labels of a view
// (depth-tested against the meshes, fogged like them) and the screen-space UI on top.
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
  // when one is given.
  static std::unique_ptr<OverlayPass> Create(const FontAtlas& font, ProgramCache* cache = nullptr);
  bool LinkAll(std::string& error);
  void DrawWorldText(const ViewSetup& view, const std::vector<engine::RenderList::TextItem>& texts,
                     const RenderStyle& style, DrawStats& stats);
  void DrawUi(const std::vector<engine::RenderList::UiItem>& items, const engine::Assets& assets,
              TextureCache& textures, int width, int height, DrawStats& stats);

 private:
  explicit OverlayPass(const FontAtlas& font) : font_(font) {}
  void init(ProgramCache* cache);
  void uploadAtlas();
  void ensureQuadIndices(std::size_t quads);

  const FontAtlas& font_;
  GlTexture atlas_;
  GlBuffer quadIndices_;  // 0 1 2, 0 2 3 for every quad, shared by both vertex arrays
  std::size_t quadIndexCapacity_ = 0;

  LazyProgram uiProgram_;
  GlVertexArray uiVao_;
  GlBuffer uiVertices_;
  GLint uiScreen_ = -1, uiTexture_ = -1, uiEdge_ = -1;
  UiGeometry ui_;

  LazyProgram textProgram_;
  GlVertexArray textVao_;
  GlBuffer textVertices_;
  SkyUniforms textSky_;
  GLint textViewProj_ = -1, textAtlas_ = -1, textEdge_ = -1;
  std::vector<WorldTextVertex> text_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace platform::gl
