// The lit, fogged, instanced meshes of one view: a vertex array per shape, one stream of
// instances per frame, one instanced draw per batch.
#pragma once

#include "engine/assets.h"
#include "sdl/gl_program.h"
#include "sdl/gl_view.h"
#include "sdl/mesh_batches.h"
#include "sdl/texture_cache.h"

#include <array>
#include <memory>
#include <string>

namespace platform::sdl {

class MeshPass {
 public:
  static std::unique_ptr<MeshPass> Create(std::string& error);
  // Groups and uploads the view's instances; then the opaque ones draw, then (after the
  // sky has filled the gaps) the see-through ones.
  void Prepare(const ViewSetup& view, const std::vector<engine::RenderList::MeshItem>& items, DrawStats& stats);
  void DrawOpaque(const ViewSetup& view, const engine::Assets& assets, TextureCache& textures,
                  const RenderStyle& style, DrawStats& stats);
  void DrawTransparent(const ViewSetup& view, const engine::Assets& assets, TextureCache& textures,
                       const RenderStyle& style, DrawStats& stats);

 private:
  struct ShapeMesh {
    GlVertexArray vao;
    GlBuffer vertices, indices;
    GLsizei indexCount = 0;
  };
  MeshPass() = default;
  void buildShapes();
  void uploadInstances();
  void begin(const ViewSetup& view, const RenderStyle& style);
  void drawBatches(bool transparent, const ViewSetup& view, const engine::Assets& assets, TextureCache& textures,
                   const RenderStyle& style, DrawStats& stats);
  void drawBatch(const MeshBatch& batch, const engine::Assets& assets, TextureCache& textures,
                 const RenderStyle& style);

  GlProgram program_;
  SkyUniforms sky_;
  GLint viewProj_ = -1, toLight_ = -1, sunColor_ = -1, skyAmbient_ = -1, groundAmbient_ = -1, specular_ = -1;
  GLint texture_ = -1, textured_ = -1, twoSided_ = -1;
  std::array<ShapeMesh, 5> shapes_;
  GlBuffer instanceBuffer_;
  std::size_t instanceCapacity_ = 0;  // bytes
  MeshBatches batches_;
};

}  // namespace platform::sdl
