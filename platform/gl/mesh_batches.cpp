#include "gl/mesh_batches.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

namespace platform::gl {

namespace {

using Item = engine::RenderList::MeshItem;

struct Keyed {
  const Item* item;
  bool clockwise;
  float depth;  // squared distance from the eye
  int mesh;     // a Custom item's mesh, numbered in the order the items first show it; else 0
};

bool sameKey(const Keyed& a, const Keyed& b) {
  return a.item->shape == b.item->shape && a.mesh == b.mesh && a.clockwise == b.clockwise &&
         a.item->texture == b.item->texture;
}

bool keyLess(const Keyed& a, const Keyed& b) {
  if (a.item->shape != b.item->shape) return a.item->shape < b.item->shape;
  if (a.mesh != b.mesh) return a.mesh < b.mesh;
  if (a.clockwise != b.clockwise) return a.clockwise < b.clockwise;
  if (a.item->texture != b.item->texture) return a.item->texture < b.item->texture;
  return a.depth < b.depth;  // near first inside a batch: hidden pixels fail the depth test early
}

MeshInstance makeInstance(const Item& item) {
  MeshInstance inst{};
  std::memcpy(inst.model, glm::value_ptr(item.model), sizeof inst.model);
  // Normals take the inverse transpose so squashed boxes and spheres keep true normals.
  const glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) inst.normalMatrix[c * 4 + r] = normal[c][r];
  inst.normalMatrix[3] = item.unlit ? 1.0f : 0.0f;
  const engine::Vec4 color = item.color.toLinear();
  std::memcpy(inst.color, glm::value_ptr(color), sizeof inst.color);
  return inst;
}

void emit(const std::vector<Keyed>& sorted, bool transparent, MeshBatches& out) {
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const Keyed& k = sorted[i];
    if (i == 0 || !sameKey(sorted[i - 1], k))
      out.batches.push_back({k.item->shape, k.item->mesh, &k.item->texture, k.clockwise, transparent,
                             static_cast<int>(out.instances.size()), 0});
    out.instances.push_back(makeInstance(*k.item));
    ++out.batches.back().count;
  }
}

// Opaque batches drawn nearest first too (each by its nearest item): what stands in front
// fills the depth buffer before what it hides, which the depth test then skips. A software
// rasteriser pays for every covered pixel it shades, so overdraw is most of a frame there.
void nearestBatchesFirst(const std::vector<Keyed>& sorted, MeshBatches& out) {
  std::vector<std::pair<float, MeshBatch>> byDepth;
  byDepth.reserve(out.batches.size());
  std::size_t at = 0;
  for (const MeshBatch& b : out.batches) {
    byDepth.emplace_back(sorted[at].depth, b);  // a batch's first item is its nearest
    at += static_cast<std::size_t>(b.count);
  }
  std::stable_sort(byDepth.begin(), byDepth.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < byDepth.size(); ++i) out.batches[i] = byDepth[i].second;
}

}  // namespace

void BuildMeshBatches(const std::vector<Item>& items, const engine::Mat4& view, const engine::Vec3& eye,
                      MeshBatches& out) {
  out.instances.clear();
  out.batches.clear();
  // The camera's view carries a reflection (it looks along +z); a mirroring model matrix
  // undoes it again. Meshes are wound counter-clockwise seen from outside.
  const bool viewMirrors = glm::determinant(glm::mat3(view)) < 0.0f;
  std::vector<Keyed> opaque, seeThrough;
  std::vector<const engine::MeshData*> meshes;  // a frame shows a handful
  for (const Item& item : items) {
    if (item.color.a == 0) continue;
    int mesh = 0;
    if (item.shape == engine::Shape::Custom) {
      if (!item.mesh) continue;
      const auto seen = std::find(meshes.begin(), meshes.end(), item.mesh.get());
      mesh = static_cast<int>(seen - meshes.begin());
      if (seen == meshes.end()) meshes.push_back(item.mesh.get());
    }
    const bool mirrors = glm::determinant(glm::mat3(item.model)) < 0.0f;
    const engine::Vec3 d = engine::Vec3(item.model[3]) - eye;
    Keyed k{&item, viewMirrors != mirrors, glm::dot(d, d), mesh};
    (item.color.a == 255 ? opaque : seeThrough).push_back(k);
  }
  std::sort(opaque.begin(), opaque.end(), keyLess);
  std::stable_sort(seeThrough.begin(), seeThrough.end(), [](const Keyed& a, const Keyed& b) { return a.depth > b.depth; });
  emit(opaque, false, out);
  nearestBatchesFirst(opaque, out);
  emit(seeThrough, true, out);
}

}  // namespace platform::gl
