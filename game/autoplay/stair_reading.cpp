#include "autoplay/stair_reading.h"

#include <cmath>
#include <string>

namespace game::autoplay {
namespace {
// Made once: a tag compared against a literal would build a string for every child.
const std::string kObstacle = "Obstacle", kCoin = "Coin", kDiamond = "Diamond";
}  // namespace

const std::vector<StairReading::Lane>& StairReading::Read(const engine::Engine& e, const engine::GameObject& stair,
                                                          const Worth& worth) {
  const bool laidOut = !current(e, stair);
  if (laidOut) layOut(e, stair);
  if (laidOut || summedAt_ != e.activityStamp() || !(summedWith_ == worth)) sum(e, worth);
  return lanes_;
}

void StairReading::sum(const engine::Engine& e, const Worth& worth) {
  summedAt_ = e.activityStamp();
  summedWith_ = worth;
  ++changes_;
  for (Lane& lane : lanes_) {
    lane.blocked = false;
    lane.value = 0.0f;
  }
  // In child order, as a fresh read adds them, so the sums round the same way.
  for (const Item& item : items_) {
    if (item.kind == Kind::Other || !item.child->activeInHierarchy()) continue;
    Lane& lane = lanes_[item.lane];
    if (item.kind == Kind::Obstacle) lane.blocked = true;
    if (item.kind == Kind::Coin) lane.value += worth.coin;
    if (item.kind == Kind::Diamond) lane.value += worth.diamond;
  }
}

// Any child moved (or the stair under it), or one was added, removed or retagged: read anew.
bool StairReading::current(const engine::Engine& e, const engine::GameObject& stair) const {
  if (&stair != stair_ || e.hierarchyVersion() != hierarchy_) return false;
  for (const Item& item : items_)
    if (item.child->transform().worldStamp() != item.stamp) return false;
  return true;
}

void StairReading::layOut(const engine::Engine& e, const engine::GameObject& stair) {
  stair_ = &stair;
  hierarchy_ = e.hierarchyVersion();
  items_.clear();
  lanes_.clear();
  for (const engine::GameObject* child : stair.children()) {
    const float x = child->transform().position().x;
    std::uint32_t lane = 0;
    while (lane < lanes_.size() && !(std::abs(lanes_[lane].x - x) < 0.25f)) ++lane;
    if (lane == lanes_.size()) lanes_.push_back(Lane{x});
    Kind kind = Kind::Other;
    if (child->CompareTag(kObstacle)) kind = Kind::Obstacle;
    else if (child->CompareTag(kCoin)) kind = Kind::Coin;
    else if (child->CompareTag(kDiamond)) kind = Kind::Diamond;
    items_.push_back(Item{child, child->transform().worldStamp(), lane, kind});
  }
}

}  // namespace game::autoplay
