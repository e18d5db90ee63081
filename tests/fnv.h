// A 64-bit FNV-1a hash, for golden values: the same bytes give the same value in every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace skystep_test {

struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void text(std::string_view s) { bytes(s.data(), s.size()); }
  template <class T>
  void value(const T& v) { bytes(&v, sizeof v); }
};

}  // namespace skystep_test
