// The challenge levels, read from the modes' rows (core/mode.h): the level menu builds one
// button per level; the bot, the launch options and the tests find a level's button and key
// through these.
#pragma once

#include "core/mode.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game::levels {

using LevelMode = ModeDef;

// The challenge modes, in the menu's order.
std::span<const LevelMode> Modes();
// The mode of that name, or null.
const LevelMode* FindMode(std::string_view name);
// The mode whose scene has that build index, or null.
const LevelMode* ModeOfScene(int sceneNumber);

// One level: its mode's name and its number within the mode, from 1.
struct LevelRef {
  std::string_view mode;
  int number = 1;
  friend bool operator==(const LevelRef&, const LevelRef&) = default;
};
// Every level of every mode, in the menu's order.
std::vector<LevelRef> AllLevels();
// "Common:3" names one level, "all" every level; empty for anything else (an unknown
// mode, a number outside the mode's levels, a missing colon).
std::optional<std::vector<LevelRef>> ParseLevelChoice(std::string_view text);

// A level's button label: its number, counted from 1 within its mode.
std::string LevelLabel(int number);
// The stored-settings key of a level: the mode's name immediately followed by its label.
std::string LevelKey(std::string_view mode, int number);
// The level menu's button of a level ("Canvas/LevelMenu/Common/Level3").
std::string LevelButtonPath(std::string_view mode, int number);
// The button's number label and its crown, below the button.
std::string LevelLabelPath(std::string_view mode, int number);
std::string LevelCrownPath(std::string_view mode, int number);

}  // namespace game::levels
