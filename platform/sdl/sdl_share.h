// The desktop share sheet: there is no system sheet on the desktop, so the text goes to the
// clipboard and a short notice on screen says so.
#pragma once

#include <engine/services.h>

namespace engine {
class Engine;
}

namespace platform::sdl {

class ClipboardShareSheet : public engine::ShareSheet {
 public:
  // The engine whose screen shows the notice (main thread, before the first Open).
  void Attach(engine::Engine& engine) { engine_ = &engine; }
  void Open(const Request& request) override;

 private:
  void showNotice(const char* text);
  engine::Engine* engine_ = nullptr;
};

}  // namespace platform::sdl
