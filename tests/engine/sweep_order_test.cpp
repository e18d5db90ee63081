// The contact pass's broad phase: the ranges that may overlap a given one, found in a list
// kept in order as ranges move, must be exactly those a look at every range finds.
#include "sweep_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace {

using engine::SweepOrder;
using Range = SweepOrder::Range;

std::vector<std::uint32_t> overlapping(const SweepOrder& order, Range r) {
  std::vector<std::uint32_t> found;
  order.Overlapping(r, found);
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::uint32_t> overlappingAt(const SweepOrder& order, std::uint32_t index) {
  std::vector<std::uint32_t> found;
  order.OverlappingAt(index, found);
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::uint32_t> everyOverlapping(const std::vector<Range>& ranges, Range r) {
  std::vector<std::uint32_t> found;
  for (std::uint32_t i = 0; i < ranges.size(); ++i)
    if (ranges[i].low <= r.high && ranges[i].high >= r.low) found.push_back(i);
  return found;
}

// A few ranges leave and a few join, anywhere (the first and the last too), and the others
// move up to fill the gaps, as the contact tracker's colliders do when some stop or start
// taking part.
template <class MakeRange>
void comeAndGo(SweepOrder& order, std::vector<Range>& ranges, MakeRange& randomRange, std::mt19937& rng) {
  std::vector<Range> after;
  std::vector<std::uint32_t> renumbered(ranges.size(), SweepOrder::kGone), joined;
  for (std::uint32_t k = 0; k < ranges.size(); ++k) {
    while (rng() % 8 == 0) {
      joined.push_back(static_cast<std::uint32_t>(after.size()));
      after.push_back(randomRange());
    }
    if (rng() % 6 == 0) continue;  // it leaves
    renumbered[k] = static_cast<std::uint32_t>(after.size());
    after.push_back(ranges[k]);
  }
  if (rng() % 2) {
    joined.push_back(static_cast<std::uint32_t>(after.size()));
    after.push_back(randomRange());
  }
  order.Renumber(renumbered, after.size());
  for (const std::uint32_t i : joined) order.Set(i, after[i]);
  ranges = after;
}

// Stairs two apart with short ranges, a few long ones, a few reaching everywhere, and
// moves that are mostly small (a ball) and sometimes across the whole track (a recycled
// stair, or a long frame's sweep) and back, with ranges coming and going now and then.
TEST(SweepOrder, FindsWhatALookAtEveryRangeFinds) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> along(-40.0f, 40.0f), length(0.0f, 1.5f), small(-0.3f, 0.3f);
  const float inf = std::numeric_limits<float>::infinity();
  auto randomRange = [&] {
    const float low = along(rng);
    switch (rng() % 10) {
      case 0: return Range{low, low + 30.0f};
      case 1: return Range{-inf, inf};
      case 2: return Range{low, low};
      default: return Range{low, low + length(rng)};
    }
  };

  std::vector<Range> ranges;
  SweepOrder order;
  order.Clear();
  for (int i = 0; i < 60; ++i) {
    ranges.push_back(i < 40 ? Range{2.0f * (i - 20), 2.0f * (i - 20) + 0.6f} : randomRange());
    order.Add(ranges.back());
  }
  order.Sort();

  for (int step = 0; step < 3000; ++step) {
    if (step % 40 == 39) comeAndGo(order, ranges, randomRange, rng);
    const auto i = static_cast<std::uint32_t>(rng() % ranges.size());
    if (step % 7 == 0) {
      ranges[i] = randomRange();
    } else if (step % 11 == 0) {  // where another one is: ranges that start together
      ranges[i] = ranges[rng() % ranges.size()];
    } else if (std::isfinite(ranges[i].low)) {
      const float d = small(rng);
      ranges[i] = Range{ranges[i].low + d, ranges[i].high + d};
    }
    order.Set(i, ranges[i]);
    const Range probe = step % 5 == 0 ? randomRange() : ranges[rng() % ranges.size()];
    ASSERT_EQ(overlapping(order, probe), everyOverlapping(ranges, probe)) << "step " << step;
    const auto j = static_cast<std::uint32_t>(rng() % ranges.size());
    ASSERT_EQ(overlappingAt(order, j), everyOverlapping(ranges, ranges[j])) << "step " << step << ", range " << j;
  }
}

TEST(SweepOrder, RangesThatOnlyTouchOverlapAndAClearedOrderFindsNothing) {
  SweepOrder order;
  order.Add({0.0f, 1.0f});
  order.Add({1.0f, 2.0f});
  order.Add({2.5f, 3.0f});
  order.Sort();
  EXPECT_EQ(overlapping(order, {2.0f, 2.0f}), (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(overlapping(order, {1.0f, 2.5f}), (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(overlappingAt(order, 0), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(overlappingAt(order, 1), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(overlappingAt(order, 2), (std::vector<std::uint32_t>{2}));
  order.Clear();
  EXPECT_TRUE(overlapping(order, {-1.0f, 5.0f}).empty());
}

}  // namespace
