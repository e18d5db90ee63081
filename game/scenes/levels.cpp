#include "scenes/levels.h"

#include "scenes/level_menu_scene.h"

#include <charconv>

namespace game::levels {

std::span<const LevelMode> Modes() { return kChallengeDefs; }

const LevelMode* FindMode(std::string_view name) {
  for (const LevelMode& mode : kChallengeDefs)
    if (mode.name == name) return &mode;
  return nullptr;
}

const LevelMode* ModeOfScene(int sceneNumber) {
  for (const LevelMode& mode : kChallengeDefs)
    if (mode.sceneNumber == sceneNumber) return &mode;
  return nullptr;
}

std::vector<LevelRef> AllLevels() {
  std::vector<LevelRef> all;
  for (const LevelMode& mode : kChallengeDefs)
    for (int n = 1; n <= static_cast<int>(mode.lengths.size()); ++n) all.push_back({mode.name, n});
  return all;
}

std::optional<std::vector<LevelRef>> ParseLevelChoice(std::string_view text) {
  if (text == "all") return AllLevels();
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const LevelMode* mode = FindMode(text.substr(0, colon));
  const std::string_view digits = text.substr(colon + 1);
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (!mode || digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  if (number < 1 || number > static_cast<int>(mode->lengths.size())) return std::nullopt;
  return std::vector<LevelRef>{{mode->name, number}};
}

std::string LevelLabel(int number) { return std::to_string(number); }

std::string LevelKey(std::string_view mode, int number) { return std::string(mode) + LevelLabel(number); }

std::string LevelButtonPath(std::string_view mode, int number) {
  return std::string(scenes::level_menu_paths::Menu) + "/" + std::string(mode) + "/Level" + LevelLabel(number);
}

std::string LevelLabelPath(std::string_view mode, int number) { return LevelButtonPath(mode, number) + "/Caption"; }

std::string LevelCrownPath(std::string_view mode, int number) { return LevelButtonPath(mode, number) + "/Crown"; }

}  // namespace game::levels
