// A count of the changes to what takes part in a frame: a component enabled or disabled, an
// object activated, deactivated or destroyed. Passes that keep a list of the components
// taking part rebuild it only when the count has moved, instead of asking every object
// (a cache miss each) every frame.
#pragma once

#include <atomic>
#include <cstdint>

namespace engine::activity {

inline std::atomic<std::uint64_t> changes{0};  // process-wide: several engines only rebuild more

inline void Changed() { changes.fetch_add(1, std::memory_order_relaxed); }
inline std::uint64_t Stamp() { return changes.load(std::memory_order_relaxed); }

}  // namespace engine::activity
