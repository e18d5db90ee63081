// The meshes behind the engine's unit shapes (engine::Shape): centred on the origin, within
// -0.5..0.5 on every axis, as the engine's bounds assume; any other shape comes as a mesh
// with its item (engine/mesh.h).
#pragma once

#include "engine/mesh.h"
#include "engine/render.h"

namespace platform::gl {

using engine::MeshData;
using engine::MeshVertex;

MeshData MakeBox();
MeshData MakeSphere(int segments = 32, int rings = 18);  // smooth, u round the equator
MeshData MakeCylinder(int segments = 28);                  // along y, smooth sides, flat caps
MeshData MakeQuad();                                       // in the xy plane, facing -z
MeshData MakeShape(engine::Shape shape);                   // a box for Shape::Custom

}  // namespace platform::gl
