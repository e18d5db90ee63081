// Desktop only: the offscreen entry points of sdl_host.h (screenshot, read-back for tests,
// render benchmark), on an EGL context with no window.
#include "gl/font_ahead.h"
#include "gl/gl_api.h"
#include "gl/gl_renderer.h"
#include "sdl/first_frame.h"
#include "sdl/offscreen_context.h"
#include "sdl/png_file.h"
#include "sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace platform::sdl {

namespace {

// Game time does not follow the clock: 30 frames move the engine on by half a second, however long
// they take to draw.
constexpr float kFixedStep = 1.0f / 60.0f;  // seconds per engine frame

// Members are destroyed in reverse order, so the renderer goes while its context still exists.
// Keep context first.
struct Offscreen {
  std::unique_ptr<OffscreenContext> context;
  std::unique_ptr<gl::GlRenderer> renderer;
};

OffscreenResult openOffscreen(int w, int h, int samples, const std::string& fontPath, Offscreen& out) {
  std::string error;
  if (w <= 0 || h <= 0) {
    std::fprintf(stderr, "offscreen: bad size %dx%d\n", w, h);
    return OffscreenResult::Failed;
  }
  std::future<gl::FontAhead> font = gl::LoadFontAhead(fontPath);  // bakes while EGL starts
  std::future<gl::UnitShapes> shapes = gl::MakeUnitShapesInBackground();   // and so do these
  out.context = OffscreenContext::Create(w, h, samples, error);
  if (!out.context) {
    std::fprintf(stderr, "offscreen: no GL context: %s\n", error.c_str());
    return OffscreenResult::NoContext;
  }
  out.renderer = gl::GlRenderer::CreateWithFont(font.get(), error, {}, std::move(shapes));
  if (!out.renderer) {
    std::fprintf(stderr, "offscreen: renderer: %s\n", error.c_str());
    return OffscreenResult::Failed;
  }
  return OffscreenResult::Rendered;
}

// One engine frame at the fixed step, then its render list.
void stepEngine(engine::Engine& engine, int w, int h, const FrameHook& hook, engine::RenderList& list) {
  engine::InputFrame input;
  input.screenWidth = w;
  input.screenHeight = h;
  // The hook runs once the screen size is filled in and before the engine takes the input. An
  // empty hook is skipped.
  if (hook) hook(engine, input);
  engine.Frame(kFixedStep, input);
  engine::BuildRenderList(engine, w, h, list);
}

OffscreenResult renderFrames(engine::Engine& engine, int frames, int w, int h, int samples, bool edgeBlend,
                             const FrameHook& hook, const std::string& fontPath, std::vector<std::uint8_t>& rgbaOut) {
  Offscreen off;
  if (const OffscreenResult opened = openOffscreen(w, h, samples, fontPath, off); opened != OffscreenResult::Rendered)
    return opened;
  off.renderer->style().edgeBlend = edgeBlend;
  engine::RenderList list;
  // Zero or negative counts still run one frame, so there is a list to draw.
  for (int i = 0; i < std::max(frames, 1); ++i) stepEngine(engine, w, h, hook, list);
  off.context->BindTarget();
  off.renderer->Draw(list, engine.assets(), w, h);  // only the last frame is looked at
  off.context->ReadPixels(rgbaOut);
  return OffscreenResult::Rendered;
}

// Takes the values by copy because it sorts them.
double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  // Nearest rank, rounded up and counted from 1: for p 0.99, 200 values give rank 198, and 30
  // values give 29.7, so rank 30, the largest. The clamp keeps the rank within the list.
  const auto rank = static_cast<std::size_t>(p * static_cast<double>(values.size()) + 0.999999);
  return values[std::min(values.size(), std::max<std::size_t>(rank, 1)) - 1];
}

}  // namespace

// Alpha comes back as it was drawn; only RenderScreenshot() overwrites it.
OffscreenResult RenderFramesOffscreen(engine::Engine& engine, int frames, int w, int h, FrameHook hook,
                                      std::vector<std::uint8_t>& rgbaOut) {
  return renderFrames(engine, frames, w, h, kDefaultSamples, true, hook, {}, rgbaOut);
}

int RenderScreenshot(engine::Engine& engine, const ScreenshotOptions& opts, FrameHook hook) {
  std::vector<std::uint8_t> rgba;
  switch (renderFrames(engine, opts.frames, opts.width, opts.height, opts.samples, opts.edgeBlend, hook, opts.fontPath,
                       rgba)) {
    case OffscreenResult::Rendered: break;
    case OffscreenResult::NoContext: return kNoDisplay;
    case OffscreenResult::Failed: return 1;
  }
  // Alpha is the fourth byte of each pixel. Values left there by drawing would make the PNG partly
  // see-through.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen is opaque
  if (!WritePng(opts.path, opts.width, opts.height, rgba)) {
    std::fprintf(stderr, "screenshot: cannot write %s\n", opts.path.c_str());
    return 1;
  }
  return 0;
}

int BenchmarkRender(engine::Engine& engine, int frames, int w, int h, FrameHook hook, int samples, bool edgeBlend,
                    std::uint64_t seed) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point opening = Clock::now();
  Offscreen off;
  if (openOffscreen(w, h, samples, {}, off) != OffscreenResult::Rendered) return 1;
  off.renderer->style().edgeBlend = edgeBlend;
  const auto msSince = [](Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); };
  const double startupMs = msSince(opening);
  double firstFrameMs = 0.0;
  engine::RenderList list;
  std::vector<double> frameMs;
  frameMs.reserve(static_cast<std::size_t>(std::max(frames, 0)));
  constexpr int kWarmUp = 5;  // first uploads and shader warm-up are not the steady state
  const Clock::time_point begin = Clock::now();
  Clock::time_point start = begin;
  for (int i = -kWarmUp; i < frames; ++i) {
    if (i == 0) start = Clock::now();
    const Clock::time_point t0 = Clock::now();
    stepEngine(engine, w, h, hook, list);
    off.context->BindTarget();
    off.renderer->Draw(list, engine.assets(), w, h);
    off.context->Finish();  // count the frame's real cost, not just its submission
    if (i == -kWarmUp) firstFrameMs = msSince(opening);
    if (i >= 0) frameMs.push_back(msSince(t0));
  }
  const double totalS = std::chrono::duration<double>(Clock::now() - start).count();
  const double fps = frames > 0 && totalS > 0.0 ? frames / totalS : 0.0;
  std::printf("{\"fps\": %.1f, \"p99_ms\": %.2f, \"draw_calls\": %d, \"frames\": %d, \"width\": %d, \"height\": %d, "
              "\"samples\": %d, \"edge_blend\": %s, \"startup_ms\": %.1f, \"first_frame_ms\": %.1f, \"seed\": %llu}\n",
              fps, percentile(frameMs, 0.99), off.renderer->stats().drawCalls, frames, w, h, off.context->samples(),
              edgeBlend ? "true" : "false", startupMs, firstFrameMs, static_cast<unsigned long long>(seed));
  std::fflush(stdout);
  return 0;
}

bool TimeFirstOffscreenFrame(const FirstFrameOrders& orders, int w, int h, FirstFrameTimes& out) {
  using Clock = std::chrono::steady_clock;
  const auto msSince = [](Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); };
  const Clock::time_point opening = Clock::now();
  FirstFrameBakes bakes = BakeFirstFrameParts(orders);
  std::string error;
  std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(w, h, kDefaultSamples, error);
  if (!context) {
    std::fprintf(stderr, "offscreen: %s\n", error.c_str());
    return false;
  }
  out.contextMs = msSince(opening);
  FirstFrame frame(orders, std::move(bakes));
  if (!frame.Prepare(out)) return false;
  const Clock::time_point drawing = Clock::now();
  context->BindTarget();
  if (!frame.Draw(w, h)) return false;
  context->Finish();  // offscreen, "presented" is the GPU having finished the frame
  out.presented = Clock::now();
  out.frameMs = msSince(drawing);
  return true;
}

}  // namespace platform::sdl
