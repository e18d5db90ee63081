// The small files the game keeps beside its stored settings, in the data folder, by plain
// name: read and written by the data folder's rules (engine/data_file.h): only a regular file,
// never through a link, never blocking on a pipe or device, up to the size asked for; written
// under a new exclusive name, synced, then renamed, so a full disk or a crash leaves the
// previous file whole.
#pragma once

#include "engine/services.h"

#include <string>

namespace platform::store {

class FolderFiles : public engine::DataFiles {
 public:
  explicit FolderFiles(std::string folder) : folder_(std::move(folder)) {}
  std::optional<std::string> Read(const std::string& name, std::size_t maxBytes, std::string& error) override;
  bool Write(const std::string& name, const std::string& bytes, std::string& error) override;

 private:
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  std::string folder_;
};

}  // namespace platform::store
