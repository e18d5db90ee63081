// RunWindow: the SDL2 window, its OpenGL ES 3.0 context and the frame loop, with the phone
// app's manners (portrait, back button, stop and save when sent to the background).
#include "gl/font_ahead.h"
#include "sdl/first_frame.h"
#include "sdl/frame_pacer.h"
#include "gl/gl_api.h"
#include "gl/gl_renderer.h"
#include "sdl/input_collector.h"
#include "sdl/sdl_host.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace platform::sdl {

namespace {

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct ContextDeleter {
  void operator()(void* c) const { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(c)); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using ContextPtr = std::unique_ptr<void, ContextDeleter>;

// Keeps the video subsystem up for the window's lifetime.
struct VideoSubsystem {
  bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  ~VideoSubsystem() {
    if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

void setHints() {
  // Phones: portrait only, and the back button comes to us as a key (SDL_SCANCODE_AC_BACK).
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Touches are read as fingers; no synthetic mouse from touch or touch from mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#if !defined(__ANDROID__)
  // Desktop only: ES contexts through EGL on X11 too, so the desktop runs the same GL
  // stack a phone does (Mesa's EGL + GLESv2).
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
#endif
}

void setContextAttributes(int samples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

struct GlWindow {
  WindowPtr window;
  ContextPtr context;
};

// The window and a current context; multisampled as asked if the driver offers it, else without.
bool openWindow(const WindowOptions& opts, GlWindow& out) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int width = opts.width, height = opts.height;
  if (opts.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    // Opened at the desktop's size from the start: with no window manager to grow it, a
    // window asking to be full screen keeps the size it was created with while SDL reports
    // the desktop's, and the frame is drawn at the wrong size.
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) width = desktop.w, height = desktop.h;
  }
  for (int samples : {opts.samples, 0}) {
    setContextAttributes(samples);
    out.window.reset(SDL_CreateWindow("Skystep", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags));
    if (!out.window) continue;
    out.context.reset(SDL_GL_CreateContext(out.window.get()));
    if (out.context) return true;
    out.window.reset();
  }
  std::fprintf(stderr, "window: cannot open an OpenGL ES 3.0 window: %s\n", SDL_GetError());
  return false;
}

double secondsNow() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

double refreshPeriod(SDL_Window* window) {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) return 1.0 / mode.refresh_rate;
  return 1.0 / 60.0;
}

// The frame loop and its background/foreground state.
class Loop {
 public:
  Loop(engine::Engine& engine, const WindowOptions& opts, FrameHook hook, GlWindow& window, gl::GlRenderer& renderer)
      : engine_(engine), opts_(opts), hook_(std::move(hook)), window_(window), renderer_(renderer) {}

  void Run() {
    const bool vsync = opts_.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!opts_.vsync) SDL_GL_SetSwapInterval(0);
    // Asked for vsync but the driver has none: pace by sleeping to the refresh instead.
    limitByDelay_ = opts_.vsync && !vsync;
    period_ = refreshPeriod(window_.window.get());
    watch_ = VsyncWatch(period_);
    pacer_.SetRefreshPeriod(opts_.vsync ? period_ : 0.0);
    pacer_.Reset(secondsNow());
    while (!quit_) {
      pollEvents();
      if (quit_) break;
      if (suspended_) {
        SDL_WaitEventTimeout(nullptr, 100);  // sleep until something happens
        continue;
      }
      frame();
    }
    engine_.settings().Flush();
  }

 private:
  void pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING: quit_ = true; return;
      case SDL_APP_WILLENTERBACKGROUND: suspend(); return;
      case SDL_APP_DIDENTERFOREGROUND: resume(); return;
      case SDL_WINDOWEVENT: windowEvent(e.window.event); return;
      default: input_.Handle(e); return;
    }
  }

  void windowEvent(Uint8 event) {
    switch (event) {
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN: suspend(); return;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_MAXIMIZED: resume(); return;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        input_.ReleaseAll();
        if (SDL_GetWindowFlags(window_.window.get()) & SDL_WINDOW_MINIMIZED) suspend();
        return;
      default: return;
    }
  }

  void suspend() {
    if (suspended_) return;
    suspended_ = true;
    input_.ReleaseAll();
    if (opts_.audio) opts_.audio->Pause(true);
    engine_.settings().Flush();  // the OS may end a background app without a word
  }

  void resume() {
    if (!suspended_) return;
    suspended_ = false;
    if (opts_.audio) opts_.audio->Pause(false);
    pacer_.Reset(secondsNow());  // the time spent away does not reach the game
  }

  void frame() {
    int winW = 0, winH = 0, w = 0, h = 0;
    SDL_GetWindowSize(window_.window.get(), &winW, &winH);
    SDL_GL_GetDrawableSize(window_.window.get(), &w, &h);
    if (w <= 0 || h <= 0 || winW <= 0 || winH <= 0) return;
    input_.SetSurface(static_cast<float>(w) / static_cast<float>(winW), static_cast<float>(h) / static_cast<float>(winH), w, h);

    engine::InputFrame input = input_.Next();
    if (hook_) hook_(engine_, input);
    const double start = secondsNow();
    if (opts_.vsync && !limitByDelay_) {
      watch_.Observe(start - lastStart_);
      limitByDelay_ = watch_.swapDoesNotWait();
    }
    lastStart_ = start;
    float frameTime = static_cast<float>(pacer_.Tick(start));
    if (opts_.playback && !opts_.playback(input, frameTime)) {
      quit_ = true;
      return;
    }
    engine_.Frame(frameTime, input);
    if (engine_.quitRequested()) {
      quit_ = true;
      return;
    }
    engine::BuildRenderList(engine_, w, h, list_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_.Draw(list_, engine_.assets(), w, h);
    SDL_GL_SwapWindow(window_.window.get());
    if (!presented_) {
      reportFirstFrame();
      if (opts_.firstFramePresented) opts_.firstFramePresented();
    }
    if (limitByDelay_) sleepToRefresh(start);
  }

  // Start-up timing: with SKYSTEP_REPORT_FIRST_FRAME set, one line on stderr when the first
  // frame has been presented, on the system's monotonic clock (compare with the launch time).
  void reportFirstFrame() {
    presented_ = true;
    const char* wanted = std::getenv("SKYSTEP_REPORT_FIRST_FRAME");
    if (!wanted || !*wanted) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "{\"first_frame_presented_monotonic_s\": %.4f}\n",
                 static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9);
  }

  void sleepToRefresh(double frameStart) {
    const double left = period_ - (secondsNow() - frameStart);
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
  }

  engine::Engine& engine_;
  const WindowOptions& opts_;
  FrameHook hook_;
  GlWindow& window_;
  gl::GlRenderer& renderer_;
  InputCollector input_;
  FramePacer pacer_;
  double period_ = 1.0 / 60.0;  // the display's refresh, seconds
  VsyncWatch watch_{period_};
  double lastStart_ = 0.0;
  engine::RenderList list_;
  bool quit_ = false, suspended_ = false, limitByDelay_ = false, presented_ = false;
};

}  // namespace

struct GameWindow::Parts {
  VideoSubsystem video;  // first up, last down
  GlWindow window;
  std::unique_ptr<gl::GlRenderer> renderer;  // first down: GL objects go while the context is current
};

GameWindow::GameWindow() = default;
GameWindow::~GameWindow() = default;

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& opts, int& failure) {
  std::future<gl::FontAhead> font = gl::LoadFontAhead(opts.fontPath, opts.cacheDir);  // bakes while the window opens
  std::future<gl::UnitShapes> shapes = gl::MakeUnitShapesInBackground();                     // and so do these
  std::unique_ptr<GameWindow> w(new GameWindow());
  setHints();
  w->parts_ = std::make_unique<Parts>();
  Parts& parts = *w->parts_;
  failure = kNoDisplay;
  if (!parts.video.ok) {
    std::fprintf(stderr, "window: SDL video: %s\n", SDL_GetError());
    return nullptr;
  }
  if (!openWindow(opts, parts.window)) return nullptr;
  std::string error;
  parts.renderer = gl::GlRenderer::CreateWithFont(font.get(), error, opts.cacheDir, std::move(shapes));
  if (!parts.renderer) {
    std::fprintf(stderr, "window: renderer: %s\n", error.c_str());
    failure = 1;
    return nullptr;
  }
  failure = 0;
  return w;
}

int GameWindow::Run(engine::Engine& engine, const WindowOptions& opts, FrameHook hook) {
  parts_->renderer->style().edgeBlend = opts.edgeBlend;
  Loop(engine, opts, std::move(hook), parts_->window, *parts_->renderer).Run();
  return 0;
}

void GameWindow::AdoptTextures(std::vector<gl::PreparedTexture> prepared) {
  parts_->renderer->AdoptTextures(std::move(prepared));
}

int RunWindow(engine::Engine& engine, const WindowOptions& opts, FrameHook hook) {
  int failure = 0;
  std::unique_ptr<GameWindow> window = GameWindow::Open(opts, failure);
  return window ? window->Run(engine, opts, std::move(hook)) : failure;
}

bool TimeFirstWindowFrame(const FirstFrameOrders& orders, FirstFrameTimes& out) {
  const double opening = secondsNow();
  FirstFrameBakes bakes = BakeFirstFrameParts(orders);
  WindowOptions opts;
  setHints();
  VideoSubsystem video;
  GlWindow window;
  if (!video.ok || !openWindow(opts, window)) return false;
  out.contextMs = (secondsNow() - opening) * 1000.0;
  FirstFrame frame(orders, std::move(bakes));
  if (!frame.Prepare(out)) return false;
  const double drawing = secondsNow();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window.window.get(), &w, &h);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!frame.Draw(w, h)) return false;
  SDL_GL_SwapWindow(window.window.get());
  glFinish();
  out.presented = std::chrono::steady_clock::now();
  out.frameMs = (secondsNow() - drawing) * 1000.0;
  return true;
}

}  // namespace platform::sdl
