#include "sdl/first_frame.h"

#include "gl/gl_api.h"
#include "gl/reference_draw.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace platform::sdl {

namespace {

constexpr float kFixedStep = 1.0f / 60.0f;  // seconds per engine frame
// The reference triangle's program is kept apart from the game's.
constexpr const char* kReferenceProgramFile = "reference-programs.bin";

double msSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

FirstFrameBakes BakeFirstFrameParts(const FirstFrameOrders& orders) {
  if (orders.kind != FirstFrameKind::Game) return {};
  // As a window: these bake while the context starts.
  return {gl::LoadFontAhead({}, orders.cacheDir), gl::MakeUnitShapesInBackground()};
}

FirstFrame::FirstFrame(const FirstFrameOrders& orders, FirstFrameBakes bakes)
    : orders_(orders), bakes_(std::move(bakes)) {}

bool FirstFrame::Prepare(FirstFrameTimes& out) {
  const auto started = std::chrono::steady_clock::now();
  if (orders_.kind == FirstFrameKind::Triangle && !orders_.cacheDir.empty())
    referencePrograms_ = gl::ProgramCache::Open((std::filesystem::path(orders_.cacheDir) / kReferenceProgramFile).string());
  if (referencePrograms_ && !referencePrograms_->notice().empty())
    std::fprintf(stderr, "first frame: %s\n", referencePrograms_->notice().c_str());
  if (orders_.kind != FirstFrameKind::Game) return true;
  std::string error;
  renderer_ = gl::GlRenderer::CreateWithFont(bakes_.font.get(), error, orders_.cacheDir, std::move(bakes_.shapes));
  if (!renderer_) {
    std::fprintf(stderr, "first frame: renderer: %s\n", error.c_str());
    return false;
  }
  out.rendererMs = msSince(started);
  const auto waiting = std::chrono::steady_clock::now();
  engine_ = &orders_.engine();
  if (orders_.textures) renderer_->AdoptTextures(orders_.textures());
  out.sessionWaitMs = msSince(waiting);
  return true;
}

bool FirstFrame::Draw(int w, int h) {
  switch (orders_.kind) {
    case FirstFrameKind::Bare:
      glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      return true;
    case FirstFrameKind::Triangle: {
      std::string error;
      if (gl::DrawReferenceTriangle(referencePrograms_.get(), error)) return true;
      std::fprintf(stderr, "first frame: the reference triangle: %s\n", error.c_str());
      return false;
    }
    case FirstFrameKind::Game: break;
  }
  // The scene is started and stepped once before the render list is built, so the list shows the
  // state after that frame.
  engine_->Start(orders_.startScene, kFixedStep);
  engine::InputFrame input;
  input.screenWidth = w;
  input.screenHeight = h;
  engine_->Frame(kFixedStep, input);
  engine::RenderList list;
  engine::BuildRenderList(*engine_, w, h, list);
  renderer_->Draw(list, engine_->assets(), w, h);
  return true;
}

}  // namespace platform::sdl
