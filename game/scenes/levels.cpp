#include "scenes/levels.h"

#include "scenes/level_menu_scene.h"
#include "core/scene_index.h"

#include <array>
#include <charconv>

namespace game::levels {

namespace {

// Level 1 of every mode is a quick first try; each level adds a few stairs. PerfectBounce
// wants a coin between every two landings, so its levels grow more slowly.
constexpr std::array<int, 10> kCommon{5, 8, 11, 14, 17, 20, 23, 26, 29, 32};
constexpr std::array<int, 10> kReverse{4, 7, 10, 13, 16, 19, 22, 25, 28, 31};
constexpr std::array<int, 10> kUpsideDown{5, 8, 11, 14, 17, 20, 23, 26, 29, 32};
constexpr std::array<int, 10> kPerfectBounce{3, 4, 5, 6, 7, 8, 10, 12, 14, 16};

constexpr std::array<LevelMode, 4> kModes{{
    {Mode::Common, ModePrefix(Mode::Common), scenes::kCommonScene, kCommon},
    {Mode::Reverse, ModePrefix(Mode::Reverse), scenes::kReverseScene, kReverse},
    {Mode::UpsideDown, ModePrefix(Mode::UpsideDown), scenes::kUpsideDownScene, kUpsideDown},
    {Mode::PerfectBounce, ModePrefix(Mode::PerfectBounce), scenes::kPerfectBounceScene, kPerfectBounce},
}};

}  // namespace

std::span<const LevelMode> Modes() { return kModes; }

const LevelMode* FindMode(std::string_view name) {
  for (const LevelMode& mode : kModes)
    if (mode.name == name) return &mode;
  return nullptr;
}

const LevelMode* ModeOfScene(int sceneNumber) {
  for (const LevelMode& mode : kModes)
    if (mode.sceneNumber == sceneNumber) return &mode;
  return nullptr;
}

std::vector<LevelRef> AllLevels() {
  std::vector<LevelRef> all;
  for (const LevelMode& mode : kModes)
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
