// A keyed hash (SipHash-2-4) for files the game writes and reads back later: with a key that
// only this install knows, a file someone else made cannot carry a matching tag, so bytes the
// game did not write are never handed on (to a GPU driver, which is not built for hostile
// input). An unkeyed checksum only catches accidents; anyone can recompute it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

using HashKey = std::array<std::uint64_t, 2>;

std::uint64_t KeyedHash(const HashKey& key, const void* data, std::size_t size);

// This install's key, kept in keyFile (made on first use from the system's random source,
// readable by its owner only). Nullopt-like: all zero, with problem set, when it can be
// neither read nor made; a caller then keeps nothing that needs it.
HashKey InstallKey(const std::string& keyFile, std::string& problem);

}  // namespace engine
