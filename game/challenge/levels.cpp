#include "challenge/levels.h"

#include "scenes/level_menu_scene.h"
#include "scenes/scene_index.h"

#include <array>

namespace game::levels {

namespace {

// Level 1 of every mode is a quick first try; each level adds a few stairs. PerfectBounce
// wants a coin between every two landings, so its levels grow more slowly.
constexpr std::array<int, 10> kCommon{5, 8, 11, 14, 17, 20, 23, 26, 29, 32};
constexpr std::array<int, 10> kReverse{4, 7, 10, 13, 16, 19, 22, 25, 28, 31};
constexpr std::array<int, 10> kUpsideDown{5, 8, 11, 14, 17, 20, 23, 26, 29, 32};
constexpr std::array<int, 10> kPerfectBounce{3, 4, 5, 6, 7, 8, 10, 12, 14, 16};

constexpr std::array<LevelMode, 4> kModes{{
    {"Common", scenes::kCommonScene, kCommon},
    {"Reverse", scenes::kReverseScene, kReverse},
    {"UpsideDown", scenes::kUpsideDownScene, kUpsideDown},
    {"PerfectBounce", scenes::kPerfectBounceScene, kPerfectBounce},
}};

}  // namespace

std::span<const LevelMode> Modes() { return kModes; }

const LevelMode* FindMode(std::string_view name) {
  for (const LevelMode& mode : kModes)
    if (mode.name == name) return &mode;
  return nullptr;
}

std::string LevelLabel(int number) { return std::to_string(number); }

// Must give the same text as LevelSelection::LevelKey, which joins gameType and the button's
// label: "Common" and 12 make "Common12".
std::string LevelKey(std::string_view mode, int number) { return std::string(mode) + LevelLabel(number); }

std::string LevelButtonPath(std::string_view mode, int number) {
  return std::string(scenes::level_menu_paths::Menu) + "/" + std::string(mode) + "/Level" + LevelLabel(number);
}

std::string LevelLabelPath(std::string_view mode, int number) { return LevelButtonPath(mode, number) + "/Caption"; }

std::string LevelCrownPath(std::string_view mode, int number) { return LevelButtonPath(mode, number) + "/Crown"; }

}  // namespace game::levels
