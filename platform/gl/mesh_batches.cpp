#include "gl/mesh_batches.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace platform::gl {

namespace {

using Item = engine::RenderList::MeshItem;

struct Keyed {
  const Item* item;
  bool clockwise;
  float depth;  // squared distance from the eye
};

bool sameKey(const Keyed& a, const Keyed& b) {
  return a.item->shape == b.item->shape && a.clockwise == b.clockwise && a.item->texture == b.item->texture;
}

bool keyLess(const Keyed& a, const Keyed& b) {
  if (a.item->shape != b.item->shape) return a.item->shape < b.item->shape;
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
      out.batches.push_back({k.item->shape, &k.item->texture, k.clockwise, transparent,
                             static_cast<int>(out.instances.size()), 0});
    out.instances.push_back(makeInstance(*k.item));
    ++out.batches.back().count;
  }
}

// Puts the opaque groups of one key (each near to far already) in the order of their
// nearest members: the batch holding what is nearest draws first, so more of what lies
// behind it fails the depth test before it is shaded.
void nearestGroupFirst(std::vector<Keyed>& sorted, std::vector<Keyed>& scratch) {
  struct Group {
    std::size_t first, count;
    float nearest;
  };
  std::vector<Group> groups;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (i == 0 || !sameKey(sorted[i - 1], sorted[i])) groups.push_back({i, 0, sorted[i].depth});
    ++groups.back().count;
  }
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.nearest < b.nearest; });
  scratch.clear();
  for (const Group& g : groups)
    scratch.insert(scratch.end(), sorted.begin() + static_cast<std::ptrdiff_t>(g.first),
                   sorted.begin() + static_cast<std::ptrdiff_t>(g.first + g.count));
  sorted.swap(scratch);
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
  for (const Item& item : items) {
    if (item.color.a == 0) continue;
    const bool mirrors = glm::determinant(glm::mat3(item.model)) < 0.0f;
    const engine::Vec3 d = engine::Vec3(item.model[3]) - eye;
    Keyed k{&item, viewMirrors != mirrors, glm::dot(d, d)};
    (item.color.a == 255 ? opaque : seeThrough).push_back(k);
  }
  std::sort(opaque.begin(), opaque.end(), keyLess);
  std::vector<Keyed> scratch;
  nearestGroupFirst(opaque, scratch);
  std::stable_sort(seeThrough.begin(), seeThrough.end(), [](const Keyed& a, const Keyed& b) { return a.depth > b.depth; });
  emit(opaque, false, out);
  emit(seeThrough, true, out);
}

}  // namespace platform::gl
