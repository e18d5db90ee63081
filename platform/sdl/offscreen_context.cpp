/*
 * Sets up an OpenGL ES 3.0 context through EGL and draws into renderbuffers instead of a window.
 * Create() takes the steps in the order they depend on each other: display, config, context, a
 * pbuffer if required, make current, and only then the GL objects. Callers use BindTarget() before
 * drawing, then Finish() to time the frame or ReadPixels() to fetch it. With multisampling a
 * second, single-sampled framebuffer stands between drawing and reading. Teardown runs the other
 * way, GL objects before the EGL context.
 */
#include "sdl/offscreen_context.h"

#include "gl/gl_program.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::sdl {

using gl::GlFramebuffer;
using gl::GlRenderbuffer;

// Every handle starts at its EGL "none" value, so the destructor can clean up after a Create()
// that stopped half way.
struct OffscreenContext::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;  // a 1x1 pbuffer when the display cannot go surfaceless

  // The display stays initialised: EGL hands every caller the same display, and
  // terminating it would pull it from under any other offscreen context still alive.
  ~Egl() {
    if (display == EGL_NO_DISPLAY) return;
    // EGL puts off destroying a context that is still current, so ours is released first. Some
    // other context that is current is left alone.
    if (eglGetCurrentContext() == context) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
  }
};

// The resolve pair stays empty unless multisampled is set; ReadPixels() relies on that flag to
// pick its source.
struct OffscreenContext::Target {
  GlFramebuffer drawFbo, resolveFbo;
  GlRenderbuffer color, depth, resolveColor;
  bool multisampled = false;
};

namespace {

// eglGetError() reports on the latest EGL call and then resets, so this must run straight after
// the failing call.
std::string eglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

// A null list counts as having no extensions; eglQueryString() returns null for EGL_NO_DISPLAY
// where client extensions are not supported.
bool hasExtension(const char* list, const char* name) {
  return list && std::strstr(list, name) != nullptr;
}

// Mesa's surfaceless platform needs neither X nor a GPU device; the default display is the
// fallback on other EGL stacks.
EGLDisplay openDisplay() {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
      EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      // A failure here falls through to the default display. Initialising an already initialised
      // display is allowed, so several contexts can come this way.
      if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    }
  }
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  return EGL_NO_DISPLAY;
}

GlRenderbuffer makeRenderbuffer(GLenum format, int samples, int w, int h) {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  glBindRenderbuffer(GL_RENDERBUFFER, id);
  if (samples > 1)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
  return GlRenderbuffer(id);
}

// Leaves the new framebuffer bound, which the completeness check in Create() depends on. A depth
// of 0 means no depth attachment, enough for a resolve target that is only copied into.
GlFramebuffer makeFramebuffer(GLuint color, GLuint depth) {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  glBindFramebuffer(GL_FRAMEBUFFER, id);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  return GlFramebuffer(id);
}

}  // namespace

// Defined here because Egl and Target are incomplete types in the header.
OffscreenContext::OffscreenContext() = default;

OffscreenContext::~OffscreenContext() {
  // Another context may have become current since the last draw. Without a target no GL objects
  // were made, so there is nothing to bind for.
  if (target_) BindTarget();  // GL objects go while their context is current
  target_.reset();
  egl_.reset();
}

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, int samples, std::string& error) {
  std::unique_ptr<OffscreenContext> c(new OffscreenContext());
  c->egl_ = std::make_unique<Egl>();
  Egl& egl = *c->egl_;
  egl.display = openDisplay();
  if (egl.display == EGL_NO_DISPLAY) {
    error = eglError("opening an EGL display");
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    error = eglError("eglBindAPI(OpenGL ES)");
    return nullptr;
  }
  // The pbuffer bit keeps the config usable for the 1x1 fallback surface. No depth or alpha is
  // asked for, since the renderbuffers below bring their own.
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                  EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig() succeeds with a count of 0 when nothing matches, so both results are tested.
  if (!eglChooseConfig(egl.display, configAttribs, &config, 1, &count) || count == 0) {
    error = eglError("finding an OpenGL ES 3 EGL config");
    return nullptr;
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  egl.context = eglCreateContext(egl.display, config, EGL_NO_CONTEXT, contextAttribs);
  if (egl.context == EGL_NO_CONTEXT) {
    error = eglError("creating an OpenGL ES 3.0 context");
    return nullptr;
  }
  const bool surfaceless = hasExtension(eglQueryString(egl.display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
  // Without the extension a context needs some surface to become current; with it, surface stays
  // EGL_NO_SURFACE and the same eglMakeCurrent() call serves both cases.
  if (!surfaceless) {
    const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    egl.surface = eglCreatePbufferSurface(egl.display, config, pbufferAttribs);
    if (egl.surface == EGL_NO_SURFACE) {
      error = eglError("creating a pbuffer surface");
      return nullptr;
    }
  }
  if (!eglMakeCurrent(egl.display, egl.surface, egl.surface, egl.context)) {
    error = eglError("eglMakeCurrent");
    return nullptr;
  }

  c->width_ = width;
  c->height_ = height;
  c->target_ = std::make_unique<Target>();
  Target& t = *c->target_;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Asking for 8 where the driver allows 4 gives 4. A result of 1 or less means plain storage, and
  // samples() then reports 0.
  samples = std::min(samples, static_cast<int>(maxSamples));
  t.multisampled = samples > 1;
  c->samples_ = t.multisampled ? samples : 0;
  t.color = makeRenderbuffer(GL_RGBA8, samples, width, height);
  // Colour and depth must have the same sample count, or the framebuffer is incomplete.
  t.depth = makeRenderbuffer(GL_DEPTH_COMPONENT24, samples, width, height);
  t.drawFbo = makeFramebuffer(t.color.get(), t.depth.get());
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the offscreen framebuffer is incomplete";
    return nullptr;
  }
  if (t.multisampled) {
    t.resolveColor = makeRenderbuffer(GL_RGBA8, 1, width, height);
    t.resolveFbo = makeFramebuffer(t.resolveColor.get(), 0);
  }
  // Making the resolve framebuffer left it bound, so the drawing one is bound again before
  // returning.
  c->BindTarget();
  return c;
}

void OffscreenContext::BindTarget() {
  if (eglGetCurrentContext() != egl_->context) eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context);
  glBindFramebuffer(GL_FRAMEBUFFER, target_->drawFbo.get());
}

void OffscreenContext::Finish() { glFinish(); }

void OffscreenContext::ReadPixels(std::vector<std::uint8_t>& rgba) {
  GLuint source = target_->drawFbo.get();
  // glReadPixels() cannot read a multisampled framebuffer, so the blit first averages the samples
  // into the resolve one. Both rectangles have the same size because a multisample blit cannot
  // scale.
  if (target_->multisampled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_->resolveFbo.get());
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = target_->resolveFbo.get();
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  rgba.resize(row * static_cast<std::size_t>(height_));
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL reads bottom row first.
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from the outside in: with a height of 5, rows 0 and 4, then 1 and 3, while row 2
  // stays where it is.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  // The read, and the blit if there was one, changed the framebuffer bindings; this lets the
  // caller draw again at once.
  BindTarget();
}

}  // namespace platform::sdl
