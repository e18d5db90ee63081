#include "web/browser_files.h"

#include "web/local_storage.h"
#include "web/storage_codec.h"

namespace platform::web {
namespace {

std::string ItemName(const std::string& name) { return std::string(kFilesPrefix) + name; }

}  // namespace

std::optional<std::string> BrowserFiles::Read(const std::string& name, std::size_t maxBytes, std::string& error) {
  error.clear();
  const auto stored = LocalStorageRead(ItemName(name));
  if (!stored) return std::nullopt;
  if (stored->size() / 4 * 3 > maxBytes + 2)
    return error = name + ": is larger than " + std::to_string(maxBytes) + " bytes, not read", std::nullopt;
  auto bytes = FromBase64(*stored);
  if (!bytes) return error = name + ": the page's stored copy is damaged", std::nullopt;
  return bytes;
}

bool BrowserFiles::Write(const std::string& name, const std::string& bytes, std::string& error) {
  error.clear();
  if (LocalStorageWrite(ItemName(name), Base64(bytes))) return true;
  error = name + ": the browser's storage for this page is full or off; the previous copy is kept";
  return false;
}

}  // namespace platform::web
