// The share sheet off the phone: it records every text it is asked to open, for tests and
// snapshots to read.
#pragma once

#include "engine/services.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform::standins {

class RecordingShareSheet : public engine::ShareSheet {
 public:
  void Open(const Request& r) override { opened.push_back(r.text); }
  // The texts opened since the previous call (snapshots report each once).
  std::vector<std::string> takeNew() {
    std::vector<std::string> fresh(opened.begin() + static_cast<std::ptrdiff_t>(taken_), opened.end());
    taken_ = opened.size();
    return fresh;
  }
  std::vector<std::string> opened;  // every text opened, in order

 private:
  std::size_t taken_ = 0;
};

}  // namespace platform::standins
