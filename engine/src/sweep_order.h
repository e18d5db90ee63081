// Ranges along one axis kept in order of their low ends, so that the ranges which may
// overlap a given one are found without looking at every range. Made for many ranges that
// rarely move (the stairs along the track) among a few that move every frame (the ball):
// moving one range costs as many steps as the ranges it passes.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class SweepOrder {
 public:
  struct Range {
    float low = 0.0f, high = 0.0f;  // finite or infinite, never NaN; low <= high
  };

  // Forgets every range; Add then gives indices 0, 1, ... in the order of the calls.
  void Clear();
  void Reserve(std::size_t ranges);
  void Add(Range r);
  // Puts the ranges added since Clear in order (once, after the last Add).
  void Sort();
  void Set(std::uint32_t index, Range r);
  // Ranges came and went: the range at index k moves to renumbered[k], or is dropped where
  // that is kGone, and the ranges keep their order. Of the `size` indices after, those no
  // range moved to are new: each is to be given its range with Set before the next search.
  static constexpr std::uint32_t kGone = ~std::uint32_t{0};
  void Renumber(const std::vector<std::uint32_t>& renumbered, std::size_t size);
  const Range& at(std::uint32_t index) const { return ranges_[index]; }
  std::size_t size() const { return ranges_.size(); }

  // Appends to `out` the index of every range that overlaps r (touching counts), in no
  // particular order.
  void Overlapping(Range r, std::vector<std::uint32_t>& out) const;
  // The same for the range at index (itself included), found from its own place: no search.
  void OverlappingAt(std::uint32_t index, std::vector<std::uint32_t>& out) const;

 private:
  float lowAt(std::size_t place) const { return ranges_[order_[place]].low; }
  void swapPlaces(std::size_t a, std::size_t b);
  // Appends the ranges overlapping r among those placed before `past`, from there down.
  void overlappingBelow(std::size_t past, Range r, std::vector<std::uint32_t>& out) const;
  void widen(const Range& r);

  std::vector<Range> ranges_;
  std::vector<std::uint32_t> order_;  // indices by ascending low
  std::vector<std::uint32_t> place_;  // of each index, in order_
  std::vector<Range> renumbered_;     // Renumber's room, kept so it allocates nothing
  // No range is longer than this: the search starts that far below the range it is given.
  // In double, where the difference of two floats is exact (or as good as), so that no
  // rounding makes the search stop short of a range that reaches the one given.
  double longest_ = 0.0;
};

}  // namespace engine
