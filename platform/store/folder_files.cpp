#include "folder_files.h"

#include <engine/data_file.h>

namespace platform::store {
namespace {

// Names the game asks for stay inside the folder: no path, no "." or "..".
bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

std::optional<std::string> FolderFiles::Read(const std::string& name, std::size_t maxBytes, std::string& error) {
  error.clear();
  if (!PlainName(name)) return error = "'" + name + "' is not a plain file name", std::nullopt;
  const std::string p = path(name);
  std::string problem;
  auto bytes = engine::ReadDataFile(p, maxBytes, problem);
  if (!bytes && !problem.empty()) error = p + ": " + problem + ", not read";
  return bytes;
}

bool FolderFiles::Write(const std::string& name, const std::string& bytes, std::string& error) {
  error.clear();
  if (!PlainName(name)) return error = "'" + name + "' is not a plain file name", false;
  std::string problem;
  if (engine::WriteDataFile(path(name), bytes, problem)) return true;
  error = problem + "; the previous file is kept";
  return false;
}

}  // namespace platform::store
