// A mesh handed to the renderer as data, for shapes beyond the engine's own (Shape): triangles
// centred on the origin within -0.5..0.5 on every axis, as the engine's bounds assume, wound
// counter-clockwise seen from outside. Texture v runs downwards (v = 0 is the top row of an
// image). The builders below keep the winding and the vertex layout in one place for every
// maker of meshes: the renderer's unit shapes and the game's own.
#pragma once

#include "engine/math.h"

#include <cstdint>
#include <vector>

namespace engine {

struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // triangles, wound counter-clockwise seen from outside
  // Drawn with a specular highlight (a separate program: a cost on a software rasteriser).
  bool shiny = false;
};

namespace mesh {

std::uint16_t AddVertex(MeshData& m, Vec3 position, Vec3 normal, Vec2 uv);
// Adds a triangle, turning it so that it winds counter-clockwise around its vertices'
// normals (which point outwards): the makers then need not track winding by hand.
void AddTriangle(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c);
void AddQuadFace(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d);
// A flat-shaded triangle: its own three vertices with the face normal (turned towards
// outwardHint) and planar texture coordinates from its place in the unit cube.
void AddFacet(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 outwardHint);
// The point at angle (radians from +x towards +z) on a circle of radius about the y axis.
Vec3 Ring(float angle, float radius, float y);
// Texture coordinates of a point seen from the front (-z), upright.
inline Vec2 FrontUv(Vec3 p) { return {p.x + 0.5f, 0.5f - p.y}; }

}  // namespace mesh
}  // namespace engine
