// GLSL ES 3.00 sources (without the #version line) for the renderer's programs.
#pragma once

namespace platform::gl::shaders {

// Attribute locations shared by the C++ side and the sources.
enum MeshAttribute { kPosition = 0, kNormal = 1, kUv = 2, kModel0 = 3, kNormal0 = 7, kColor = 10, kUvRect = 11 };
enum UiAttribute { kUiPosition = 0, kUiUv = 1, kUiLocal = 2, kUiRect = 3, kUiColor = 4, kUiOutline = 5 };
// The edge blend's lines (mesh_edges.h) read the mesh instance attributes too, so theirs
// take the locations those leave free.
enum EdgeAttribute { kEdgeFrom = 0, kEdgeTo = 1, kEdgeFace1 = 2, kEdgeFace2 = 12, kEdgeEndKind = 13, kEdgeInside1 = 14, kEdgeUv = 15 };

inline constexpr int kSkyColumns = 8, kSkyRows = 48;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Put in front of both mesh sources to pick the program's cut (see gl_shaders.cpp).
extern const char* const kMeshShinyDefine;
extern const char* const kMeshTexturedDefine;
extern const char* const kMeshFlatDefine;
// After kMeshTexturedDefine, in front of the fragment source only: the world-space labels,
// glyphs of the atlas drawn as quads through the textured cut's vertex shader.
extern const char* const kMeshLabelDefine;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
// In front of kUiFragment: the cut that also draws UiMode::Sphere (see gl_shaders.cpp).
extern const char* const kUiSphereDefine;
extern const char* const kEdgeBlendVertex;
extern const char* const kEdgeBlendFragment;

}  // namespace platform::gl::shaders
