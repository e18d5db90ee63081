// The desktop share sheet: there is no system sheet on the desktop, so the text goes to the
// clipboard and a short notice says so.
#pragma once

#include <engine/services.h>

namespace platform::sdl {

class ClipboardShareSheet : public engine::ShareSheet {
 public:
  void Open(const Request& request) override;
};

}  // namespace platform::sdl
