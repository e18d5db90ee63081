// The edges of a mesh along which a drawn shape can show stair steps: creases between
// faces that meet at an angle, borders with a single face, and the edges between smooth
// neighbours, which are the outline wherever one face turns to the eye and the other away.
// The edge blend (edge_blend_pass.h) draws them as lines, each vertex telling its shader
// which kind of edge it is on and about the faces either side.
#pragma once

#include "gl/mesh_shapes.h"

#include <vector>

namespace platform::gl {

enum class EdgeKind { Smooth = 0, Crease = 1, Border = 2 };

// One end of an edge as the edge blend's vertex shader reads it. Both ends carry the whole
// edge, so each works out the same line on screen.
struct EdgeVertex {
  float from[3], to[3];
  float face1[3], face2[3];  // unit normals of the faces either side; a border's are both its one face's
  float inside1[3];          // a corner of face 1 off the edge: which side of the line on screen face 1 lies
  float uv[2];               // the texture coordinate at this end
  float end;                 // 0 at from, 1 at to
  float kind;                // an EdgeKind
};

// Two vertices per edge (GL_LINES). Faces meeting at more than creaseDegrees make a crease.
// Left out: edges between faces in one plane (a box side's two triangles) or nearly so
// (within a degree and a half), and edges of faces in a hollow (a coin's sunken face and
// the wall round it), which a shape small on screen shows too little of to be worth a line.
std::vector<EdgeVertex> MeshEdges(const MeshData& mesh, float creaseDegrees);

}  // namespace platform::gl
