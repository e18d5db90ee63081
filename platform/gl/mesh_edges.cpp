#include "gl/mesh_edges.h"

#include <glm/glm.hpp>

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <utility>

namespace platform::gl {

namespace {

// Flat-shaded shapes repeat a corner once per face, so edges are matched by position.
using Point = std::tuple<long, long, long>;

constexpr float kFlatCos = 0.99966f;  // cos 1.5 degrees

glm::vec3 position(const MeshVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

Point pointOf(glm::vec3 p) {
  auto q = [](float c) { return std::lround(c * 8192.0f); };
  return {q(p.x), q(p.y), q(p.z)};
}

struct Edge {
  std::uint16_t from = 0, to = 0;  // vertices of the first face that has it
  glm::vec3 faces[2]{};
  glm::vec3 inside1{0.0f};
  int count = 0;        // faces seen; a third (never in these shapes) is left out
  bool hollow = false;  // a face of it is not on the outer surface
};

void copy(const float* in, int n, float* out) {
  for (int i = 0; i < n; ++i) out[i] = in[i];
}
void copy(const glm::vec3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

// Whether the whole mesh lies behind the face's plane: a face of its outer surface, not
// of a hollow in it.
bool outerFace(const MeshData& mesh, glm::vec3 corner, glm::vec3 normal) {
  for (const MeshVertex& v : mesh.vertices)
    if (glm::dot(normal, position(v) - corner) > 1e-4f) return false;
  return true;
}

}  // namespace

std::vector<EdgeVertex> MeshEdges(const MeshData& mesh, float creaseDegrees) {
  std::map<std::pair<Point, Point>, Edge> edges;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint16_t corner[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
    const glm::vec3 p[3] = {position(mesh.vertices[corner[0]]), position(mesh.vertices[corner[1]]),
                            position(mesh.vertices[corner[2]])};
    const glm::vec3 cross = glm::cross(p[1] - p[0], p[2] - p[0]);
    if (glm::length(cross) < 1e-9f) continue;  // a sliver (a pole's fan) has no face of its own
    const glm::vec3 normal = glm::normalize(cross);
    const bool outer = outerFace(mesh, p[0], normal);
    for (int k = 0; k < 3; ++k) {
      std::uint16_t a = corner[k], b = corner[(k + 1) % 3];
      Point pa = pointOf(p[k]), pb = pointOf(p[(k + 1) % 3]);
      if (pa == pb) continue;
      if (pb < pa) std::swap(pa, pb), std::swap(a, b);
      Edge& edge = edges[{pa, pb}];
      if (edge.count == 0) edge.from = a, edge.to = b, edge.inside1 = p[(k + 2) % 3];
      if (edge.count < 2) edge.faces[edge.count] = normal;
      edge.hollow = edge.hollow || !outer;
      ++edge.count;
    }
  }
  const float creaseCos = std::cos(creaseDegrees * std::numbers::pi_v<float> / 180.0f);
  std::vector<EdgeVertex> out;
  for (const auto& [key, edge] : edges) {
    if (edge.hollow) continue;
    EdgeKind kind = EdgeKind::Border;
    glm::vec3 face2 = edge.faces[0];
    if (edge.count > 1) {
      face2 = edge.faces[1];
      const float cosine = glm::dot(edge.faces[0], face2);
      if (cosine > kFlatCos) continue;
      kind = cosine < creaseCos ? EdgeKind::Crease : EdgeKind::Smooth;
    }
    const MeshVertex& from = mesh.vertices[edge.from];
    const MeshVertex& to = mesh.vertices[edge.to];
    for (const MeshVertex* end : {&from, &to}) {
      EdgeVertex v{};
      copy(from.position, 3, v.from);
      copy(to.position, 3, v.to);
      copy(edge.faces[0], v.face1);
      copy(face2, v.face2);
      copy(edge.inside1, v.inside1);
      copy(end->uv, 2, v.uv);
      v.end = end == &from ? 0.0f : 1.0f;
      v.kind = static_cast<float>(kind);
      out.push_back(v);
    }
  }
  return out;
}

}  // namespace platform::gl
