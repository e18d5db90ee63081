// The challenge levels as data: the four modes in menu order, each with the build index of
// its scene and the length of each of its levels. The level menu builds one button per
// level from this table; the bot and the tests find a level's button and key through it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace game::levels {

struct LevelMode {
  std::string_view name;          // the mode's `gameType`: the first part of its level keys and its section title
  int sceneNumber;                // build index of the mode's scene
  std::span<const int> lengths;   // stairs climbed before the winner stair (`val`), level 1 first
};

// Common, Reverse, UpsideDown, PerfectBounce, in the menu's order.
std::span<const LevelMode> Modes();
// The mode of that name, or null.
const LevelMode* FindMode(std::string_view name);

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
