#include "web/web_page.h"

#include "engine/render_list.h"
#include "gl/font_atlas.h"
#include "gl/gl_api.h"
#include "gl/gl_renderer.h"
#include "web/browser_input.h"
#include "web/render_scale.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace platform::web {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kMaxStep = 0.1;  // seconds; a stall never moves the game further

// The page's listeners, calling back into the exports below. Pointer events give one model
// for mouse, pen and touch; the canvas captures the pointer so a drag that leaves it still
// steers. The history entry pushed at start turns the back gesture into an Escape press.
EM_JS(void, page_listen, (), {
  var canvas = document.getElementById('canvas');
  var at = function(e) {
    var r = canvas.getBoundingClientRect();
    return [e.clientX - r.left, e.clientY - r.top];
  };
  var primary = function(e) { return e.isPrimary && (e.pointerType !== 'mouse' || e.button <= 0); };
  canvas.addEventListener('pointerdown', function(e) {
    if (!primary(e)) return;
    canvas.setPointerCapture(e.pointerId);
    var p = at(e);
    Module._skystep_web_pointer(0, p[0], p[1]);
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', function(e) {
    if (!e.isPrimary) return;
    var p = at(e);
    Module._skystep_web_pointer(1, p[0], p[1]);
  });
  var up = function(e) {
    if (!e.isPrimary) return;
    var p = at(e);
    Module._skystep_web_pointer(2, p[0], p[1]);
  };
  canvas.addEventListener('pointerup', up);
  canvas.addEventListener('pointercancel', up);
  canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
  var key = function(down) {
    return function(e) {
      if (e.repeat) return;
      if (Module.ccall('skystep_web_key', 'number', ['string', 'number'], [e.code, down])) e.preventDefault();
    };
  };
  window.addEventListener('keydown', key(1));
  window.addEventListener('keyup', key(0));
  window.addEventListener('blur', function() { Module._skystep_web_release(); });
  document.addEventListener('visibilitychange', function() { Module._skystep_web_visibility(document.hidden ? 1 : 0); });
  window.addEventListener('pagehide', function() { Module._skystep_web_visibility(1); });
  window.addEventListener('pageshow', function() { Module._skystep_web_visibility(document.hidden ? 1 : 0); });
  history.pushState({skystep: 1}, document.title);
  window.addEventListener('popstate', function() {
    history.pushState({skystep: 1}, document.title);
    Module._skystep_web_back();
  });
});

EM_JS(void, page_show_message, (const char* title, const char* detail), {
  var box = document.getElementById('message');
  if (!box) return;
  box.querySelector('h1').textContent = UTF8ToString(title);
  box.querySelector('p').textContent = UTF8ToString(detail);
  box.classList.add('shown');
});

EM_JS(void, page_vibrate, (const int* pattern, int count), {
  if (!navigator.vibrate) return;
  navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});

double secondsNow() { return emscripten_get_now() / 1000.0; }

PageState pageState;

class Page {
 public:
  Page(engine::Engine& engine, PageOptions opts, std::unique_ptr<gl::GlRenderer> renderer)
      : engine_(engine), opts_(std::move(opts)), renderer_(std::move(renderer)) {}

  static void frameThunk(void* self) { static_cast<Page*>(self)->frame(); }

  BrowserInput& input() { return input_; }
  engine::Engine& engine() { return engine_; }
  float sceneScale() const { return renderer_->sceneScale(); }
  float pixelsPerCss() const { return pixelsPerCss_; }

  void setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
      input_.ReleaseAll();
      engine_.settings().Flush();  // the browser may discard a background tab without a word
    } else {
      last_ = 0.0;  // the time spent away does not reach the game
    }
    if (opts_.audio) opts_.audio->Pause(hidden);
  }

 private:
  void frame() {
    if (hidden_ || stopped_) return;
    if (!resize()) return;
    engine::InputFrame in = input_.Next(pixelsPerCss_, width_, height_);
    if (opts_.beforeFrame) opts_.beforeFrame(engine_, in);
    const double now = secondsNow();
    const double dt = last_ > 0.0 ? std::clamp(now - last_, 0.0, kMaxStep) : 1.0 / 60.0;
    if (last_ > 0.0) renderer_->SetSceneScale(scale_.Frame(now - last_));
    last_ = now;
    engine_.Frame(static_cast<float>(dt), in);
    if (opts_.afterFrame) opts_.afterFrame(engine_);
    if (engine_.quitRequested()) return quit();
    engine::BuildRenderList(engine_, width_, height_, list_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_->Draw(list_, engine_.assets(), width_, height_);
  }

  // Follows the canvas's size on the page at the screen's pixel density. False while the
  // canvas has no size (a hidden page).
  bool resize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = static_cast<int>(std::lround(cssW * ratio)), h = static_cast<int>(std::lround(cssH * ratio));
    if (w <= 0 || h <= 0) return false;
    if (w != width_ || h != height_) {
      emscripten_set_canvas_element_size(kCanvas, w, h);
      width_ = w;
      height_ = h;
    }
    pixelsPerCss_ = static_cast<float>(static_cast<double>(w) / cssW);
    return true;
  }

  // A page cannot close its tab: the game stops, saved, and says how to come back.
  void quit() {
    stopped_ = true;
    engine_.settings().Flush();
    if (opts_.audio) opts_.audio->Pause(true);
    emscripten_cancel_main_loop();
    page_show_message("Thanks for playing", "Reload the page to play again.");
  }

  engine::Engine& engine_;
  PageOptions opts_;
  std::unique_ptr<gl::GlRenderer> renderer_;
  BrowserInput input_;
  RenderScale scale_;
  engine::RenderList list_;
  int width_ = 0, height_ = 0;
  float pixelsPerCss_ = 1.0f;
  double last_ = 0.0;  // start of the previous frame, seconds; 0: none yet
  bool hidden_ = false, stopped_ = false;
};

Page* page = nullptr;  // the one page, alive until the tab closes

bool fail(const std::string& why) {
  std::fprintf(stderr, "page: %s\n", why.c_str());
  page_show_message("The game cannot start here", why.c_str());
  return false;
}

}  // namespace

extern "C" {
// kind: 0 down, 1 move, 2 up; CSS pixels from the canvas's top left.
EMSCRIPTEN_KEEPALIVE void skystep_web_pointer(int kind, float x, float y) {
  if (!page) return;
  if (kind == 0) page->input().PointerDown(x, y);
  if (kind == 1) page->input().PointerMove(x, y);
  if (kind == 2) page->input().PointerUp(x, y);
}
// 1 when the key is the game's (the page then keeps the browser from scrolling with it).
EMSCRIPTEN_KEEPALIVE int skystep_web_key(const char* code, int down) {
  const auto key = KeyForCode(code);
  if (!page || !key) return 0;
  page->input().SetKey(*key, down != 0);
  return 1;
}
EMSCRIPTEN_KEEPALIVE void skystep_web_back() {
  if (page) page->input().TapKey(engine::Key::Escape);
}
EMSCRIPTEN_KEEPALIVE void skystep_web_release() {
  if (page) page->input().ReleaseAll();
}
EMSCRIPTEN_KEEPALIVE void skystep_web_visibility(int hidden) {
  if (page) page->setHidden(hidden != 0);
}
// Bit 1: a run is in play; bit 2: the main menu is up (PageState).
EMSCRIPTEN_KEEPALIVE int skystep_web_state() {
  return (pageState.runInPlay ? 1 : 0) | (pageState.menuShown ? 2 : 0);
}
// The 3D scene's share of the screen's resolution on each axis, as drawn now.
EMSCRIPTEN_KEEPALIVE float skystep_web_scene_scale() { return page ? page->sceneScale() : 1.0f; }
// A UI object's rectangle as "[x, y, width, height]" in CSS pixels from the canvas's top
// left, for scripts that drive the page; "null" when it is missing or inactive.
EMSCRIPTEN_KEEPALIVE const char* skystep_web_screen_rect(const char* path) {
  static std::string out;
  out = "null";
  if (!page) return out.c_str();
  engine::GameObject* obj = page->engine().FindByPath(path);
  if (!obj || !obj->activeInHierarchy()) return out.c_str();
  const engine::Vec4 r = page->engine().ui().ScreenRect(*obj) / page->pixelsPerCss();
  char text[128];
  std::snprintf(text, sizeof text, "[%.2f, %.2f, %.2f, %.2f]", r.x, r.y, r.z, r.w);
  out = text;
  return out.c_str();
}
}

void SetPageState(PageState state) { pageState = state; }

void Vibrate(const std::vector<int>& pattern) { page_vibrate(pattern.data(), static_cast<int>(pattern.size())); }

bool StartPage(engine::Engine& engine, PageOptions opts) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = false;
  attrs.depth = true;
  attrs.stencil = false;
  // Browsers draw lines one pixel wide only, too thin for the edge blend's lines to reach
  // every pixel of an edge (coins came out jagged): the page's own multisampling smooths the
  // edges instead, and the edge blend is left for a browser that offers none.
  attrs.antialias = true;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context <= 0) {
    attrs.antialias = false;
    context = emscripten_webgl_create_context(kCanvas, &attrs);
  }
  if (context <= 0) return fail("this browser offers no WebGL 2");
  emscripten_webgl_make_context_current(context);

  std::string error;
  gl::LoadedFont font = gl::LoadFont(opts.fontPath, opts.fontCacheDir);
  // Loud, so the browser tests catch it: the page still starts, a bake's time later.
  if (font.atlas && !opts.fontCacheDir.empty() && !font.atlas->fromCache())
    std::fprintf(stderr, "page: the glyph atlas shipped in %s does not fit the font; baked it at start-up\n",
                 opts.fontCacheDir.c_str());
  std::unique_ptr<gl::GlRenderer> renderer = gl::GlRenderer::CreateWithFont(std::move(font), error);
  if (!renderer) return fail("renderer: " + error);
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  renderer->style().edgeBlend = samples <= 1;
  page = new Page(engine, std::move(opts), std::move(renderer));
  page_listen();
  emscripten_set_main_loop_arg(&Page::frameThunk, page, 0, false);
  return true;
}

}  // namespace platform::web
