// Draws an engine::RenderList with OpenGL ES 3.0 into the bound framebuffer: per view the
// sky (or the solid clear), the instanced meshes and the world-space labels; the scene's
// edges smoothed (edge_blend_pass.h) where the framebuffer is not multisampled; then the UI.
// The same code serves the desktop window, the offscreen paths and Android.
#pragma once

#include "engine/assets.h"
#include "engine/render_list.h"
#include "gl/gl_view.h"
#include "gl/mip_chain.h"
#include "gl/render_style.h"
#include "gl/texture_cache.h"
#include "gl/unit_shapes.h"

#include <future>
#include <memory>
#include <string>
#include <string_view>

namespace platform::gl {

class EdgeBlendPass;
class FontAtlas;
struct FontAhead;
struct LoadedFont;
class MeshPass;
class OverlayPass;
class ProgramCache;
class SceneTarget;

// Whether a driver, by the name it gives GL_RENDERER, rasterises on the CPU.
bool ShadesOnTheCpu(std::string_view rendererName);

class GlRenderer {
 public:
  // Needs a current ES 3.0 context. fontPath empty: the system's DejaVu Sans Bold. Null,
  // with error filled, when the font fails; the shaders build when first drawn with.
  static std::unique_ptr<GlRenderer> Create(const std::string& fontPath, std::string& error);
  // As above with the font already baked (LoadFont, on any thread); takes its error if it failed.
  // With a cache directory, the linked programs are kept there between launches
  // (ProgramCache), so a later launch needs no shader compiler. With the unit shapes
  // already building (MakeUnitShapesInBackground), only their upload is left to do here.
  static std::unique_ptr<GlRenderer> CreateWithFont(LoadedFont font, std::string& error,
                                                    const std::string& cacheDir = {},
                                                    std::future<UnitShapes> shapes = {});
  // As above with the atlas's mip chain made too (LoadFontAhead): only its upload is left.
  static std::unique_ptr<GlRenderer> CreateWithFont(FontAhead font, std::string& error,
                                                    const std::string& cacheDir = {},
                                                    std::future<UnitShapes> shapes = {});
  ~GlRenderer();

  // Draws one frame at width x height pixels (the size the list was built for).
  void Draw(const engine::RenderList& list, const engine::Assets& assets, int width, int height);
  const DrawStats& stats() const { return stats_; }  // of the last Draw
  // Textures made ready before the context was (PrepareTextures): uploaded when first drawn.
  void AdoptTextures(std::vector<PreparedTexture> prepared);
  // Each program links when first drawn with; this links every one now (a check that all
  // the shaders build, or a warm-up away from the first frame). False with error filled.
  bool LinkAllPrograms(std::string& error);
  RenderStyle& style() { return style_; }
  // The 3D scene's share of the frame's resolution on each axis, 0.25..1 (1: drawn straight
  // into the frame); the UI is always drawn at the frame's own. A front end lowers it while
  // frames run long.
  void SetSceneScale(float scale);
  float sceneScale() const { return sceneScale_; }
  const ProgramCache* programCache() const { return programs_.get(); }  // null without a cache directory
  // Whether Draw flushes each finished part of the frame (the opaque scene, its edges, the
  // rest of the scene) to the driver before it prepares the next. A driver that shades on
  // the CPU starts shading only at a flush, on its own threads: handed the parts as they are
  // done, it shades one while this thread sets up the next instead of after it. Decided from
  // the driver's name at the first Draw; a tiled GPU pays for an early flush, so others don't.
  void SetHandOffParts(bool on) { handOff_ = on ? HandOff::On : HandOff::Off; }
  bool handsOffParts() const { return handOff_ == HandOff::On; }

 private:
  GlRenderer();
  static std::unique_ptr<GlRenderer> create(LoadedFont font, const MipChain& atlasChain, std::string& error,
                                            const std::string& cacheDir, std::future<UnitShapes> shapes);
  void init(std::unique_ptr<FontAtlas> font, const MipChain& atlasChain, const std::string& cacheDir,
            std::future<UnitShapes> shapes);
  void drawView(const engine::RenderList& list, const engine::RenderList::View& view, const engine::Assets& assets,
                int width, int height);
  void makeSky();
  void drawSky(const ViewSetup& view);
  void handOffPart() const;

  RenderStyle style_;
  DrawStats stats_;
  std::unique_ptr<ProgramCache> programs_;  // first: the passes' programs point at it
  std::unique_ptr<FontAtlas> font_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<MeshPass> meshes_;
  std::unique_ptr<OverlayPass> overlay_;
  std::unique_ptr<EdgeBlendPass> edges_;
  struct Sky;
  std::unique_ptr<Sky> sky_;
  float sceneScale_ = 1.0f;
  std::unique_ptr<SceneTarget> sceneTarget_;  // made when the scale first drops below 1
  enum class HandOff { Undecided, Off, On };
  HandOff handOff_ = HandOff::Undecided;
};

}  // namespace platform::gl
