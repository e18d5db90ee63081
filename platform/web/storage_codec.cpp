#include "web/storage_codec.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace platform::web {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

std::string escape(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    // Unsigned, so bytes from 0x80 up cannot turn negative and index outside kHex: 0xC3 becomes
    // "%C3".
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7f && b != '%') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 0xf]);
    }
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Empty on a broken escape or a character escape() never writes unescaped.
std::optional<std::string> unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b >= 0x7f) return std::nullopt;
    if (b != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Both digits must lie inside the text: "%41" passes (2 < 3) and gives 'A', "%4" is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return out;
}

}  // namespace

std::string StorageName(const std::string& key) { return std::string(kStoragePrefix) + escape(key); }

std::string StorageValue(const engine::Settings::Entry& entry) {
  if (entry.type == engine::Settings::Type::Int) return "i" + std::to_string(entry.intValue);
  return "s" + escape(entry.stringValue);
}

std::optional<engine::Settings::Entry> DecodeItem(std::string_view name, std::string_view value) {
  // The empty check also protects substr(1) and value[0] below, which need at least one character.
  if (name.substr(0, kStoragePrefix.size()) != kStoragePrefix || value.empty()) return std::nullopt;
  auto key = unescape(name.substr(kStoragePrefix.size()));
  if (!key) return std::nullopt;
  engine::Settings::Entry entry;
  entry.key = std::move(*key);
  const std::string_view body = value.substr(1);
  if (value[0] == 'i') {
    std::int32_t n = 0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), n);
    // from_chars stops at the first non-digit without an error, so "i12x" is caught by the end
    // check; a number outside 32 bits sets error.
    if (body.empty() || error != std::errc() || end != body.data() + body.size()) return std::nullopt;
    entry.type = engine::Settings::Type::Int;
    entry.intValue = n;
    return entry;
  }
  if (value[0] != 's') return std::nullopt;
  // An empty body is valid: "s" alone decodes to an empty string.
  auto text = unescape(body);
  if (!text) return std::nullopt;
  entry.type = engine::Settings::Type::String;
  entry.stringValue = std::move(*text);
  return entry;
}

namespace {
constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
int DigitValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  return c == '+' ? 62 : c == '/' ? 63 : -1;
}
}  // namespace

std::string Base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k) out.push_back(k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=');
  }
  return out;
}

std::optional<std::string> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int d = k >= 4u - static_cast<std::size_t>(pad) ? 0 : DigitValue(text[i + k]);
      if (d < 0) return std::nullopt;
      v = (v << 6) | static_cast<std::uint32_t>(d);
    }
    for (int k = 0; k < 3 - pad; ++k) out.push_back(static_cast<char>((v >> (16 - 8 * k)) & 0xff));
  }
  return out;
}

}  // namespace platform::web
