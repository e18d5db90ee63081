// The lit, fogged, instanced meshes of one view: a vertex array per shape, one stream of
// instances per frame, one instanced draw per batch, each with the cheapest of the three
// mesh programs that draws it (flat, textured, shiny); and the world-space labels, glyph
// quads through the textured program's vertex shader (a software driver generates its
// vertex pipeline per vertex shader, milliseconds at the first frame that shows both).
#pragma once

#include "engine/assets.h"
#include "gl/gl_program.h"
#include "gl/gl_view.h"
#include "gl/lazy_program.h"
#include "gl/mesh_batches.h"
#include "gl/texture_cache.h"
#include "gl/unit_shapes.h"

#include <array>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace platform::gl {

class MeshPass {
 public:
  // The programs link when first drawn with (LinkAll links them now), through the cache
  // when one is given.
  // Uploads the unit shapes, waiting for them if they are still being built elsewhere
  // (MakeUnitShapesInBackground); with no future, builds them here.
  static std::unique_ptr<MeshPass> Create(ProgramCache* cache = nullptr, std::future<UnitShapes> shapes = {});
  bool LinkAll(std::string& error);
  // Groups and uploads the view's instances; then the opaque ones draw, then (after the
  // sky has filled the gaps) the see-through ones.
  void Prepare(const ViewSetup& view, const std::vector<engine::RenderList::MeshItem>& items, DrawStats& stats);
  void DrawOpaque(const ViewSetup& view, const engine::Assets& assets, TextureCache& textures,
                  const RenderStyle& style, DrawStats& stats);
  void DrawTransparent(const ViewSetup& view, const engine::Assets& assets, TextureCache& textures,
                       const RenderStyle& style, DrawStats& stats);
  // Between the two, with the edge blend begun (EdgeBlendPass::Begin): the opaque meshes'
  // edges, one draw of lines per opaque batch.
  // Meshes beyond style.edgeBlendReach are left out.
  void DrawEdges(const ViewSetup& view, const engine::Assets& assets, TextureCache& textures, const RenderStyle& style,
                 DrawStats& stats);
  bool HasOpaque() const { return !batches_.batches.empty() && !batches_.batches.front().transparent; }
  // The view's labels, one instance per glyph (LabelGlyphs), from the atlas whose outline
  // lies at distance value edge; blended, depth-tested, not written to depth.
  void DrawLabels(const ViewSetup& view, const std::vector<MeshInstance>& glyphs, GLuint atlas, float edge,
                  const RenderStyle& style, DrawStats& stats);

 private:
  struct ShapeMesh {
    GlVertexArray vao;
    GlBuffer vertices, indices;
    GLsizei indexCount = 0;
    // For the edge blend: its edges as lines (mesh_edges.h).
    GlVertexArray edgeVao;
    GlBuffer edgeVertices;
    GLsizei edgeCount = 0;
  };
  // One cut of the mesh program and its uniform locations (-1 where a cut has none).
  struct Program {
    LazyProgram program;
    SkyUniforms sky;
    LightUniforms light;
    GLint viewProj = -1, specular = -1;
    GLint texture = -1, textured = -1, twoSided = -1, edge = -1;
    bool ready = false;  // this frame's view uniforms are set
  };
  enum Cut { kFlat, kTextured, kShiny, kLabel, kCuts };

  struct CustomMesh {
    std::shared_ptr<const engine::MeshData> data;  // held, so its address stays its own
    ShapeMesh mesh;
  };

  MeshPass() = default;
  void makePrograms(ProgramCache* cache);
  void uploadShapes(const UnitShapes& shapes);
  static void upload(const engine::MeshData& data, const std::vector<EdgeVertex>& edges, ShapeMesh& m);
  // Uploads the meshes of this view's batches that are new to the pass.
  void uploadCustomMeshes();
  const ShapeMesh& meshOf(const MeshBatch& batch) const;
  void uploadInstances();
  // Null when the cut's program does not build.
  Program* use(Cut cut, const ViewSetup& view, const RenderStyle& style);
  void drawBatches(bool transparent, const ViewSetup& view, const engine::Assets& assets, TextureCache& textures,
                   const RenderStyle& style, DrawStats& stats);
  // The vertex array with the instance attributes at instances [first, ...) of buffer.
  void bindInstances(GLuint vao, GLuint buffer, int first);
  int nearInstances(const MeshBatch& batch, const engine::Vec3& eye, float reach) const;  // of batch.count

  std::array<Program, kCuts> programs_;
  Cut current_ = kCuts;  // the program in use; kCuts: none yet
  std::array<ShapeMesh, 4> shapes_;  // by engine::Shape, Custom aside
  std::vector<CustomMesh> custom_;   // in the order first drawn
  GlBuffer instanceBuffer_, labelBuffer_;
  std::size_t instanceCapacity_ = 0, labelCapacity_ = 0;  // bytes
  MeshBatches batches_;
};

}  // namespace platform::gl
