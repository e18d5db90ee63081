// Smooth edges without multisampling, at the cost of the pixels on edges only. After a
// view's opaque meshes and sky, the mesh pass draws the meshes' edges again as lines
// (MeshPass::DrawEdges) with the edge blend program (gl_shaders.cpp): each pixel on an
// edge takes the share of the colour across the edge that the edge leaves to it, blended
// over the frame. See-through meshes, labels and the UI draw afterwards, untouched. A
// multisampled target has smooth edges of its own: there the pass does nothing.
#pragma once

#include "gl/gl_program.h"
#include "gl/gl_view.h"
#include "gl/lazy_program.h"
#include "gl/render_style.h"

#include <memory>
#include <string>

namespace platform::gl {

class EdgeBlendPass {
 public:
  // The program links when first used (LinkAll links it now).
  // cache: where the linked program's binary is looked for and kept (null: none).
  static std::unique_ptr<EdgeBlendPass> Create(ProgramCache* cache);
  bool LinkAll(std::string& error);
  // With the frame's target bound (width x height pixels): when it is single-sampled,
  // makes the edge blend current for the view and returns true; draw the edges, then End.
  // False: nothing to do (multisampled, or the program does not build).
  bool Begin(const ViewSetup& view, const RenderStyle& style, int width, int height);
  void End();

 private:
  EdgeBlendPass() = default;

  LazyProgram program_;
  SkyUniforms sky_;
  LightUniforms light_;
  GLint viewProj_ = -1, screen_ = -1;
  float lineWidth_ = 1.0f;  // kLineWidth, or the widest line the driver draws if narrower
};

}  // namespace platform::gl
