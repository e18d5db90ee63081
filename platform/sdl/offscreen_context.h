// Desktop only: an OpenGL ES 3.0 context with no window and no display server (EGL on
// Mesa's surfaceless platform, else a pbuffer on the default display), drawing into a
// framebuffer object of a chosen size that can be read back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::sdl {

class OffscreenContext {
 public:
  // Current on return. samples > 1 asks for multisampling (resolved on read). Null, with
  // error filled, when EGL or GL ES 3.0 is not available.
  static std::unique_ptr<OffscreenContext> Create(int width, int height, int samples, std::string& error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }  // multisampling granted; 0: none
  void BindTarget();  // makes the context current and binds the framebuffer to draw into
  void Finish();      // waits for the GPU (benchmark timing)
  // The last drawn frame as RGBA8, rows top to bottom.
  void ReadPixels(std::vector<std::uint8_t>& rgba);

 private:
  struct Egl;
  struct Target;
  OffscreenContext();
  std::unique_ptr<Egl> egl_;
  std::unique_ptr<Target> target_;
  int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace platform::sdl
