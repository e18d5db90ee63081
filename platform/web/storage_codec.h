// How the page's settings sit in the browser's key-value storage: one item per setting,
// named "skystep/" + the key, holding "i" + the decimal integer or "s" + the text. Keys and
// texts are bytes to the game but strings to the browser, so every byte outside printable
// ASCII (and '%') is written as %XX: whatever the game stores comes back byte for byte.
#pragma once

#include "engine/settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::web {

inline constexpr std::string_view kStoragePrefix = "skystep/";

// The storage item's name for a key, and its value for an entry.
std::string StorageName(const std::string& key);
std::string StorageValue(const engine::Settings::Entry& entry);

// The entry an item stands for; empty when the name is not one of ours or the value is not
// a well-formed integer or text (a damaged item, or one written by something else).
std::optional<engine::Settings::Entry> DecodeItem(std::string_view name, std::string_view value);

// The page's small files (the day's ghost and best recording) sit beside the settings as one
// item each, named "skystep-files/" + the file's name, holding its bytes in base64.
inline constexpr std::string_view kFilesPrefix = "skystep-files/";
std::string Base64(std::string_view bytes);
// Empty when the text is not well-formed base64 (padded, no spaces).
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace platform::web
