#include "web/local_storage.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace platform::web {
namespace {

EM_JS(int, storage_write, (const char* name, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});

// The caller frees the text; null when there is no such item or no storage.
EM_JS(char*, storage_read, (const char* name), {
  try {
    var value = window.localStorage.getItem(UTF8ToString(name));
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
  } catch (e) {
    return 0;
  }
});

struct FreeText {
  void operator()(char* p) const { std::free(p); }
};

}  // namespace

bool LocalStorageWrite(const std::string& name, const std::string& value) {
  return storage_write(name.c_str(), value.c_str()) != 0;
}

std::optional<std::string> LocalStorageRead(const std::string& name) {
  const std::unique_ptr<char, FreeText> text(storage_read(name.c_str()));
  if (!text) return std::nullopt;
  return std::string(text.get());
}

}  // namespace platform::web
