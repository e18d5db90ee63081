#include "gl/scene_target.h"

namespace platform::gl {

namespace {

GlRenderbuffer Storage(GLenum format, int width, int height) {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  glBindRenderbuffer(GL_RENDERBUFFER, id);
  glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  return GlRenderbuffer(id);
}

}  // namespace

void SceneTarget::Bind(GLuint frame, int width, int height) {
  frame_ = frame;
  if (!framebuffer_ || width != width_ || height != height_) {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    framebuffer_ = GlFramebuffer(id);
    colour_ = Storage(GL_RGBA8, width, height);
    depth_ = Storage(GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
    width_ = width;
    height_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glViewport(0, 0, width, height);
}

void SceneTarget::Present(int frameWidth, int frameHeight) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.get());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, frameWidth, frameHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, frame_);
  glViewport(0, 0, frameWidth, frameHeight);
}

}  // namespace platform::gl
