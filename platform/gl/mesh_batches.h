// Groups a frame's mesh items into instanced draws: opaque items by shape (a mesh of its own in the order the items first show it), texture and
// facing (a mirroring transform turns the winding round), near to far within a batch and
// batch by batch (by each one's nearest item);
// see-through items back to front,
// merging neighbours that share a key. Pure data, so the grouping is testable without GL.
#pragma once

#include "engine/render_list.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::gl {

// One instance as the vertex shader reads it (eight vec4 attributes).
struct MeshInstance {
  float model[16];
  float normalMatrix[12];  // three columns of (x, y, z, _); the first column's w is 1 for unlit
  float color[4];          // 0..1
  // The part of the texture shown: uv scale (x, y) and offset (z, w); a glyph's cell of the
  // atlas for a label, the whole texture (1, 1, 0, 0) for any other mesh.
  float uvRect[4] = {1.0f, 1.0f, 0.0f, 0.0f};
};
static_assert(sizeof(MeshInstance) == 36 * sizeof(float));

struct MeshBatch {
  engine::Shape shape = engine::Shape::Box;
  std::shared_ptr<const engine::MeshData> mesh;  // with Shape::Custom
  const std::string* texture = nullptr;  // into the render list; null or empty for none
  bool clockwise = false;                // front faces wind clockwise on screen
  bool transparent = false;
  int first = 0, count = 0;              // range of MeshBatches::instances
};

struct MeshBatches {
  std::vector<MeshInstance> instances;
  std::vector<MeshBatch> batches;  // opaque ones first
};

// Fills out (reusing its storage) for one view. Items with zero alpha, and Custom ones with
// no mesh, are left out.
void BuildMeshBatches(const std::vector<engine::RenderList::MeshItem>& items, const engine::Mat4& view,
                      const engine::Vec3& eye, MeshBatches& out);

}  // namespace platform::gl
