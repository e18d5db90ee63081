#include "web/browser_settings.h"

#include "engine/log.h"
#include "web/local_storage.h"
#include "web/storage_codec.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <utility>

namespace platform::web {

namespace {

// Every item whose name starts with the prefix, as a JSON array of [name, value] pairs;
// null when the page may not use its storage. The caller frees the text.
EM_JS(char*, storage_read_all, (const char* prefix), {
  var wanted = UTF8ToString(prefix);
  var items = [];
  try {
    // Merely reading this property can throw where storage is blocked, so it sits inside the try.
    var store = window.localStorage;
    for (var i = 0; i < store.length; ++i) {
      var name = store.key(i);
      if (name !== null && name.startsWith(wanted)) items.push([name, store.getItem(name)]);
    }
  } catch (e) {
    return 0;
  }
  var text = JSON.stringify(items);
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

// The text comes from _malloc, so unique_ptr must release it with free, not delete.
struct FreeText {
  void operator()(char* p) const { std::free(p); }
};

}  // namespace

BrowserSettings::BrowserSettings(engine::Log& log) : log_(log) {
  const std::unique_ptr<char, FreeText> text(storage_read_all(std::string(kStoragePrefix).c_str()));
  if (!text) {
    available_ = false;
    log_.error("settings: the browser keeps no data for this page; progress lasts until it is closed");
    return;
  }
  std::vector<Entry> entries;
  std::string damaged;
  // With exceptions off, unparsable text gives a discarded value; is_array() is then false and the
  // loop gets an empty array.
  const nlohmann::json items = nlohmann::json::parse(text.get(), nullptr, false);
  for (const auto& item : items.is_array() ? items : nlohmann::json::array()) {
    if (!item.is_array() || item.size() != 2 || !item[0].is_string() || !item[1].is_string()) continue;
    const std::string& name = item[0].get_ref<const std::string&>();
    if (auto entry = DecodeItem(name, item[1].get_ref<const std::string&>()))
      entries.push_back(std::move(*entry));
    else
      damaged += (damaged.empty() ? "" : ", ") + name;
  }
  if (!damaged.empty()) log_.error("settings: ignoring stored items that are not settings values: " + damaged);
  memory_.Load(std::move(entries));
}

void BrowserSettings::SetInt(const std::string& key, std::int32_t value) {
  memory_.SetInt(key, value);
  store(Entry{key, Type::Int, value, {}});
}

void BrowserSettings::SetString(const std::string& key, const std::string& value) {
  memory_.SetString(key, value);
  store(Entry{key, Type::String, 0, value});
}

void BrowserSettings::store(const Entry& entry) {
  if (!available_) return;
  if (LocalStorageWrite(StorageName(entry.key), StorageValue(entry))) {
    unsaved_.erase(entry.key);
    if (unsaved_.empty() && std::exchange(failing_, false)) log_.info("settings: the browser stores them again");
    return;
  }
  unsaved_[entry.key] = entry;
  if (!std::exchange(failing_, true))
    log_.error("settings: the browser refused to store \"" + entry.key + "\"; it stays in memory and is tried again");
}

void BrowserSettings::Flush() {
  // Iterates over a copy because store() erases from unsaved_ on success, which would invalidate
  // the loop's iterator.
  const std::map<std::string, Entry> retry = unsaved_;
  for (const auto& [key, entry] : retry) store(entry);
}

}  // namespace platform::web
