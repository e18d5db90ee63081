// The share sheet off the phone: it records every text it is asked to open, for tests and
// snapshots to read.
#pragma once

#include "engine/services.h"

#include <string>
#include <vector>

namespace platform::headless {

class RecordingShareSheet : public engine::ShareSheet {
 public:
  void Open(const Request& r) override { opened.push_back(r.text); }
  std::vector<std::string> opened;  // every text opened, in order
};

}  // namespace platform::headless
