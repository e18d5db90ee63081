// The page's small files (the day's ghost and best recording) in the browser's local
// storage, beside the settings, within the page's quota: a write the browser refuses (full,
// disabled) is reported and leaves the file before it in place.
#pragma once

#include "engine/services.h"

namespace platform::web {

class BrowserFiles : public engine::DataFiles {
 public:
  std::optional<std::string> Read(const std::string& name, std::size_t maxBytes, std::string& error) override;
  bool Write(const std::string& name, const std::string& bytes, std::string& error) override;
};

}  // namespace platform::web
