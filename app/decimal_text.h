// Doubles to and from decimal text, exactly: the shortest text that reads back to the same
// value, and a reader that takes the whole text or nothing. Through <charconv> where the
// standard library has it for floating point; the WebAssembly compiler's older libc++ lacks
// it and gets the C library's conversions (17 significant digits always read back).
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace app {

inline std::string DecimalText(double v) {
  char buf[32];
#if defined(__cpp_lib_to_chars)
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
#else
  for (int digits = 1; digits <= 17; ++digits) {  // the fewest digits that read back to v
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
#endif
}

// The whole of text as a double; none when anything is left over or nothing is a number.
inline std::optional<double> ReadDecimal(std::string_view text) {
  double value = 0.0;
#if defined(__cpp_lib_to_chars)
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
#else
  const std::string copy(text);
  if (copy.empty() || copy.front() == ' ' || copy.front() == '+') return std::nullopt;  // from_chars takes neither
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
#endif
  return value;
}

}  // namespace app
