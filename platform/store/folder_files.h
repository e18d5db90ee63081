// The small files the game keeps beside its stored settings, in the data folder. Files here
// are read as hostile: only a regular file, never through a link, never blocking on a pipe or
// device, and only up to the size asked for. Writing goes to a temporary file created
// exclusively in the same folder, synced, then renamed over the old one, so a full disk or a
// crash leaves the previous file whole.
#pragma once

#include "engine/services.h"

#include <string>

namespace engine {

class FolderFiles : public DataFiles {
 public:
  explicit FolderFiles(std::string folder) : folder_(std::move(folder)) {}
  std::optional<std::string> Read(const std::string& name, std::size_t maxBytes, std::string& error) override;
  bool Write(const std::string& name, const std::string& bytes, std::string& error) override;

 private:
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  std::string folder_;
};

}  // namespace engine
