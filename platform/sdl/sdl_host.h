// The windowed front end: an SDL2 window with an OpenGL ES 3.0 context that runs the engine's
// frames, draws its render list, plays its sounds and feeds it mouse, touch and keys; plus
// the offscreen paths (screenshot, render benchmark) that need no display.
#pragma once

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/reference_screen.h"
#include "gl/texture_cache.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::sdl {

// Multisampling of the window and the offscreen paths unless asked otherwise: none. On a
// software rasteriser 4x samples halve the frame rate (2x costs a third); the renderer's edge
// blend smooths the scene's edges for much less. A phone GPU resolves 4x almost for free, so
// the Android build asks for it, and the edge blend stands aside there.
#if defined(__ANDROID__)
inline constexpr int kDefaultSamples = 4;
#else
inline constexpr int kDefaultSamples = 0;
#endif

struct WindowOptions {
  int width = 540, height = 960;  // window size in screen points; portrait
  bool fullscreen = false;
  bool vsync = true;
  int samples = kDefaultSamples;  // multisampling; 0 or 1: none; falls back to none if refused
  bool edgeBlend = true;  // without multisampling, the renderer's edge blend smooths the 3D scene's edges
  std::string fontPath;  // empty: DejaVu Sans Bold from /usr/share/fonts/truetype/dejavu/
  // Where the baked glyph atlas and the linked shader programs are kept between launches;
  // empty: baked and compiled every time.
  std::string cacheDir;
  // Paused while the app is in the background (the SdlAudio the engine was given); optional.
  engine::AudioBackend* audio = nullptr;
  // A recording played back: replaces each frame's input and frame time, after the hook.
  // False when it has no more frames, which closes the window. Null: the player plays.
  std::function<bool(engine::InputFrame& input, float& frameTime)> playback;
  // Called once the first frame has been presented: start-up work that must not hold it
  // back (opening the audio device). Null: none.
  std::function<void()> firstFramePresented;
};

// Called before every engine frame with the input about to be pushed in; the autoplay bot
// writes the pointer fields here. Null: none.
using FrameHook = std::function<void(engine::Engine&, engine::InputFrame&)>;

// The exit status of a front end that found no display, or no GL context on it, at all: the
// machine's lot, unlike 1, a failure of the game's own (a shader, program or renderer that
// does not build, a file that cannot be written).
inline constexpr int kNoDisplay = 2;

// The window with its GL context and renderer, opened before the game is there to draw, so
// that a launch can build its session on another thread meanwhile.
class GameWindow {
 public:
  // Opens the window and the context and makes the renderer (the font baked meanwhile),
  // as opts ask (size, full screen, multisampling, font, caches). Null, with a line on
  // stderr and `failure` set, when it cannot: kNoDisplay when no window with a GL context
  // can be opened, 1 when the renderer cannot be built.
  static std::unique_ptr<GameWindow> Open(const WindowOptions& opts, int& failure);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Runs frames until the window closes or the engine asks to quit, as opts ask (vsync,
  // audio, playback, firstFramePresented); then 0.
  int Run(engine::Engine& engine, const WindowOptions& opts, FrameHook hook);
  // Textures made ready while the window opened (gl::PrepareTextures), for the first frame.
  void AdoptTextures(std::vector<gl::PreparedTexture> prepared);

 private:
  struct Parts;
  GameWindow();
  std::unique_ptr<Parts> parts_;
};

// Opens the window and runs frames until the window closes or the engine asks to quit.
// Returns 0 on a normal exit, else GameWindow::Open's failure.
int RunWindow(engine::Engine& engine, const WindowOptions& opts, FrameHook hook);

struct ScreenshotOptions {
  std::string path;  // PNG
  int frames = 120;  // engine frames run at a fixed 1/60 s; the last one is written
  int width = engine::kReferenceScreenWidth, height = engine::kReferenceScreenHeight;
  std::string fontPath;  // as WindowOptions::fontPath
  int samples = kDefaultSamples;  // as WindowOptions::samples
  bool edgeBlend = true;          // as WindowOptions::edgeBlend
};

// Offscreen, without a display (EGL, no X): returns 0 when the PNG was written, kNoDisplay
// when no offscreen GL context can be made, 1 on any other failure.
int RenderScreenshot(engine::Engine& engine, const ScreenshotOptions& opts, FrameHook hook);

enum class OffscreenResult {
  Rendered,
  NoContext,  // no offscreen GL context can be made on this machine
  Failed,     // there is a context, but the renderer (a shader, a program) or the size is bad
};

// Runs `frames` engine frames at 1/60 s offscreen and reads back the last one as RGBA8,
// rows top to bottom (w * h * 4 bytes). Anything but Rendered comes with a line on stderr.
OffscreenResult RenderFramesOffscreen(engine::Engine& engine, int frames, int w, int h, FrameHook hook,
                                      std::vector<std::uint8_t>& rgbaOut);

// Renders `frames` engine frames offscreen as fast as it can (with `samples` multisampling
// and the edge blend as the window asks for) and prints one JSON line:
// {"fps": ..., "p99_ms": ..., "draw_calls": ..., "frames": N, "width": w, "height": h,
//  "samples": s, "edge_blend": b, "startup_ms": ..., "first_frame_ms": ..., "seed": n}.
// A frame is timed from the hook to the GPU finishing it; draw_calls is the last frame's;
// startup_ms is the context and renderer creation (shaders, glyph atlas), first_frame_ms
// that plus the first frame (the driver compiles shaders on first use) until it is done.
// Returns 0 on success.
// seed is the run's, printed with the figures so that a later run can render the same game.
int BenchmarkRender(engine::Engine& engine, int frames, int w, int h, FrameHook hook,
                    int samples = kDefaultSamples, bool edgeBlend = true, std::uint64_t seed = 0);

// Start-up timing (skystep --benchmark-startup): opens the window or the offscreen context,
// makes the renderer (the font atlas baked meanwhile) and presents the first frame of the
// start scene, finished by the GPU, in the order a windowed launch does it. What is drawn:
enum class FirstFrameKind {
  Bare,      // the context cleared and presented: the floor of any program
  Triangle,  // that and one trivial triangle (gl/reference_draw.h): the driver's first compile
  Game,      // the game's first frame
};
struct FirstFrameOrders {
  FirstFrameKind kind = FirstFrameKind::Bare;
  // The game: waits for the engine, built on another thread while the context starts.
  std::function<engine::Engine&()> engine;
  // Then the first frame's textures made ready with the engine (gl::PrepareTextures); optional.
  std::function<std::vector<gl::PreparedTexture>()> textures;
  int startScene = 0;
  std::string cacheDir;  // as WindowOptions::cacheDir
};
// Milliseconds of each step; false (a line on stderr) when no context can be made.
struct FirstFrameTimes {
  double contextMs = 0.0;      // the window or EGL surface and the GL context
  double rendererMs = 0.0;     // the renderer and the font atlas (the game only)
  double sessionWaitMs = 0.0;  // then waiting for the game's engine (the game only)
  double frameMs = 0.0;        // the scene started, one frame run, drawn and presented
  // When it was presented: what comes after (the renderer, the context and the window going)
  // is not part of the start.
  std::chrono::steady_clock::time_point presented{};
};
bool TimeFirstWindowFrame(const FirstFrameOrders& orders, FirstFrameTimes& out);
bool TimeFirstOffscreenFrame(const FirstFrameOrders& orders, int w, int h, FirstFrameTimes& out);

}  // namespace platform::sdl
