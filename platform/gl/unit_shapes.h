// The engine's unit shapes as the mesh pass uploads them: each shape's mesh and the edge
// lines the edge blend draws over it. Building them is CPU work of a few milliseconds (the
// sphere's edges above all), so a front end starts it on another thread while its context
// starts, and the renderer only uploads the result.
#pragma once

#include "gl/mesh_edges.h"
#include "gl/mesh_shapes.h"

#include <array>
#include <future>
#include <vector>

namespace platform::gl {

// Faces meeting at more than this shade apart, and have a crease line drawn between them.
inline constexpr float kCreaseDegrees = 20.0f;

struct ShapeGeometry {
  MeshData mesh;
  std::vector<EdgeVertex> edges;
};

// By engine::Shape, Custom aside.
using UnitShapes = std::array<ShapeGeometry, 4>;

UnitShapes MakeUnitShapes();
std::future<UnitShapes> MakeUnitShapesInBackground();

}  // namespace platform::gl
