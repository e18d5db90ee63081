// The part of a measured start (TimeFirstWindowFrame, TimeFirstOffscreenFrame) that is the
// same on a window and offscreen: once the context is up, the renderer and the wait for the
// game's engine, then the first frame drawn into the bound framebuffer.
#pragma once

#include "gl/font_ahead.h"
#include "gl/gl_renderer.h"
#include "gl/program_cache.h"
#include "sdl/sdl_host.h"

#include <future>
#include <memory>

namespace platform::sdl {

// The game's font and unit shapes, made while the context starts; no futures for the bare kinds.
struct FirstFrameBakes {
  std::future<gl::FontAhead> font;
  std::future<gl::UnitShapes> shapes;
};
FirstFrameBakes BakeFirstFrameParts(const FirstFrameOrders& orders);

class FirstFrame {
 public:
  // Needs the context current, and to go while it still is.
  FirstFrame(const FirstFrameOrders& orders, FirstFrameBakes bakes);
  // The renderer (or the reference program's cache) and the wait for the engine; false
  // with a line on stderr when the renderer cannot be built.
  bool Prepare(FirstFrameTimes& out);
  // Draws the first frame at w x h pixels into the bound framebuffer, not yet presented.
  bool Draw(int w, int h);

 private:
  const FirstFrameOrders& orders_;
  FirstFrameBakes bakes_;
  std::unique_ptr<gl::GlRenderer> renderer_;
  std::unique_ptr<gl::ProgramCache> referencePrograms_;
  engine::Engine* engine_ = nullptr;
};

}  // namespace platform::sdl
