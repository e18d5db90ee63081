// Placeholder until the level menu lands: the level key of the chosen level.
#pragma once
#include <optional>
#include <string>
namespace game {
struct LevelSelection {
  static inline std::optional<std::string> gameTypeName;
};
}  // namespace game
