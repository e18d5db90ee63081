// The generated meshes behind engine::Shape: unit shapes centred on the origin that fit in
// -0.5..0.5 on every axis, as the engine's bounds assume. Texture v runs downwards (v = 0 is
// the top row of an image), so textures upload with their rows in stored order.
#pragma once

#include "engine/render.h"

#include <cstdint>
#include <vector>

namespace platform::gl {

struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // triangles, wound counter-clockwise seen from outside
};

MeshData MakeBox();
MeshData MakeSphere(int segments = 32, int rings = 18);  // smooth, u round the equator
MeshData MakeCylinder(int segments = 28);                  // along y, smooth sides, flat caps
MeshData MakeGem();                                        // faceted cut diamond, table up
MeshData MakeQuad();                                       // in the xy plane, facing -z
MeshData MakeBevelledBox(float bevel = 0.1f);              // chamfered edges, bevel in unit lengths
MeshData MakeCoin(int segments = 28);                      // along y: a rim round a sunken face
MeshData MakeShape(engine::Shape shape);

}  // namespace platform::gl
