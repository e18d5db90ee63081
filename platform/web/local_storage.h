// The browser's local storage for this page, item by item.
#pragma once

#include <optional>
#include <string>

namespace platform::web {

// True when the item was stored; false when the browser refused it (storage full or off).
bool LocalStorageWrite(const std::string& name, const std::string& value);
// The item's text; empty when there is none or the page may not use its storage.
std::optional<std::string> LocalStorageRead(const std::string& name);

}  // namespace platform::web
