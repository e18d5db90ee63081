// Sharing from the page: the system share sheet where the browser offers one (phones), else
// the text goes to the clipboard and a short notice over the canvas says so.
#pragma once

#include <engine/services.h>

namespace platform::web {

class BrowserShareSheet : public engine::ShareSheet {
 public:
  void Open(const Request& request) override;
};

}  // namespace platform::web
