#include "gl/unit_shapes.h"

namespace platform::gl {

UnitShapes MakeUnitShapes() {
  UnitShapes shapes;
  for (engine::Shape shape : {engine::Shape::Box, engine::Shape::Sphere, engine::Shape::Cylinder, engine::Shape::Quad}) {
    ShapeGeometry& g = shapes[static_cast<std::size_t>(shape)];
    g.mesh = MakeShape(shape);
    g.edges = MeshEdges(g.mesh, kCreaseDegrees);
  }
  return shapes;
}

std::future<UnitShapes> MakeUnitShapesInBackground() { return std::async(std::launch::async, MakeUnitShapes); }

}  // namespace platform::gl
