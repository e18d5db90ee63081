// What the bot has read off the stair it judges: which lane each child stands in and what the
// child is. A stair's contents are only switched on and off between recyclings, so the
// layout is read once and kept while the stair's children keep their world places (their
// transforms' world stamps) and the hierarchy is unchanged; what is switched on is read
// again whenever anything was switched on or off. The lanes come out exactly as a fresh read
// of every child would give them.
#pragma once

#include <engine/engine.h>

#include <cstdint>
#include <vector>

namespace game::autoplay {

class StairReading {
 public:
  // A lane of the stair: children within a quarter unit of its first child's x share it.
  struct Lane {
    float x;
    bool blocked = false;
    float value = 0.0f;
  };
  // What each active child is worth to the bot on the lane it stands in.
  struct Worth {
    float coin = 3.0f;
    float diamond = 2.5f;
    bool operator==(const Worth&) const = default;
  };

  // The stair's lanes, in the order of the children that opened them, with what is active on
  // them now: an active obstacle blocks its lane, active coins and diamonds add their worth.
  // What is switched on is summed again only when something was switched on or off (the
  // engine's activity stamp moved), the layout was read anew or the worth changed.
  const std::vector<Lane>& Read(const engine::Engine& e, const engine::GameObject& stair, const Worth& worth);
  // Moves whenever a Read may have returned other lanes than the one before it.
  std::uint64_t changes() const { return changes_; }

 private:
  enum class Kind : std::uint8_t { Other, Obstacle, Coin, Diamond };
  struct Item {
    const engine::GameObject* child;
    std::uint64_t stamp;  // the child's world stamp when its x was read
    std::uint32_t lane;
    Kind kind;
  };
  bool current(const engine::Engine& e, const engine::GameObject& stair) const;
  void layOut(const engine::Engine& e, const engine::GameObject& stair);
  void sum(const engine::Engine& e, const Worth& worth);

  const engine::GameObject* stair_ = nullptr;
  std::uint64_t hierarchy_ = 0;
  std::vector<Item> items_;  // every child, in child order
  std::vector<Lane> lanes_;
  // What the lanes' contents were summed with: the activity stamp and the worth.
  std::uint64_t summedAt_ = 0;
  Worth summedWith_;
  std::uint64_t changes_ = 0;
};

}  // namespace game::autoplay
