#include "sweep_order.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {
namespace {
double length(const SweepOrder::Range& r) { return double(r.high) - double(r.low); }
}  // namespace

void SweepOrder::Clear() {
  ranges_.clear();
  order_.clear();
  place_.clear();
  longest_ = 0.0;
}

void SweepOrder::Reserve(std::size_t ranges) {
  ranges_.reserve(ranges);
  order_.reserve(ranges);
  place_.reserve(ranges);
  renumbered_.reserve(ranges);
}

void SweepOrder::Add(Range r) {
  const auto index = static_cast<std::uint32_t>(ranges_.size());
  ranges_.push_back(r);
  order_.push_back(index);
  place_.push_back(index);
  widen(r);
}

void SweepOrder::Sort() {
  std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) { return ranges_[a].low < ranges_[b].low; });
  for (std::size_t p = 0; p < order_.size(); ++p) place_[order_[p]] = static_cast<std::uint32_t>(p);
}

// A new index waits at the far end, above every range, so that Set moves it down to its place
// as it moves any range; the longest length found so far still bounds every kept range.
void SweepOrder::Renumber(const std::vector<std::uint32_t>& renumbered, std::size_t size) {
  const float far = std::numeric_limits<float>::infinity();
  renumbered_.assign(size, Range{far, far});
  for (std::size_t k = 0; k < ranges_.size(); ++k)
    if (renumbered[k] != kGone) renumbered_[renumbered[k]] = ranges_[k];
  std::swap(ranges_, renumbered_);
  place_.assign(size, kGone);
  std::size_t kept = 0;
  for (const std::uint32_t k : order_)
    if (renumbered[k] != kGone) order_[kept++] = renumbered[k];
  order_.resize(kept);
  for (std::size_t p = 0; p < kept; ++p) place_[order_[p]] = static_cast<std::uint32_t>(p);
  for (std::uint32_t i = 0; i < size; ++i)
    if (place_[i] == kGone) {
      place_[i] = static_cast<std::uint32_t>(order_.size());
      order_.push_back(i);
    }
}

void SweepOrder::Set(std::uint32_t index, Range r) {
  const double oldLength = length(ranges_[index]);
  ranges_[index] = r;
  std::size_t p = place_[index];
  while (p > 0 && r.low < lowAt(p - 1)) {
    swapPlaces(p, p - 1);
    --p;
  }
  while (p + 1 < order_.size() && lowAt(p + 1) < r.low) {
    swapPlaces(p, p + 1);
    ++p;
  }
  if (oldLength == longest_ && length(r) < oldLength) {
    // The longest range got shorter: a bound that stays too long would only slow the
    // search, but a sweep across the whole track would keep it slow for good.
    longest_ = 0.0;
    for (const Range& each : ranges_) widen(each);
  } else {
    widen(r);
  }
}

void SweepOrder::Overlapping(Range r, std::vector<std::uint32_t>& out) const {
  auto past = std::upper_bound(order_.begin(), order_.end(), r.high,
                               [&](float high, std::uint32_t k) { return high < ranges_[k].low; });
  overlappingBelow(static_cast<std::size_t>(past - order_.begin()), r, out);
}

// A range placed after index's starts no lower than it does, so it overlaps as soon as it
// starts no higher than it ends.
void SweepOrder::OverlappingAt(std::uint32_t index, std::vector<std::uint32_t>& out) const {
  const Range& r = ranges_[index];
  std::size_t past = place_[index] + 1;
  for (; past < order_.size() && lowAt(past) <= r.high; ++past) out.push_back(order_[past]);
  overlappingBelow(place_[index] + 1, r, out);
}

void SweepOrder::overlappingBelow(std::size_t past, Range r, std::vector<std::uint32_t>& out) const {
  const double from = double(r.low) - longest_;  // a range that starts lower ends below r.low
  for (std::size_t p = past; p-- > 0;) {
    const std::uint32_t k = order_[p];
    if (ranges_[k].low < from) break;
    if (ranges_[k].high >= r.low) out.push_back(k);
  }
}

void SweepOrder::swapPlaces(std::size_t a, std::size_t b) {
  std::swap(order_[a], order_[b]);
  place_[order_[a]] = static_cast<std::uint32_t>(a);
  place_[order_[b]] = static_cast<std::uint32_t>(b);
}

void SweepOrder::widen(const Range& r) { longest_ = std::max(longest_, length(r)); }

}  // namespace engine
