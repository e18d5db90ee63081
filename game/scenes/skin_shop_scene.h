// The skin shop (build index 7): the diamond balance, a back button to the main scene, a
// preview ball in the shared ball material and one tile per skin, locked with its price
// until bought.
#pragma once

#include "core/game_options.h"

#include <engine/engine.h>

#include <string>

namespace game::scenes {

namespace skin_shop_paths {  // for the tests, the bot and automation
inline constexpr const char* Preview = "Skin Preview";  // a ball in the shared ball material
// The shop panel carries the LevelCont (back button, balance) and the BallSelectionController.
inline constexpr const char* Shop = "Canvas/SkinShop";
inline constexpr const char* Back = "Canvas/SkinShop/Back";
inline constexpr const char* Gems = "Canvas/SkinShop/Balance/Gems";
inline constexpr const char* DiamondIcon = "Canvas/SkinShop/Balance/Icon";
}  // namespace skin_shop_paths

// A skin's tile, by the skin's texture name ("Skin_Beach"): the tile's object name is the
// skin key ("Ball_Beach"), in the shop's "Grid"; below it the faces "Locked" and "Unlocked"
// and the indicator ("Chosen_Beach").
std::string SkinKey(const std::string& texture);
std::string IndicatorName(const std::string& texture);
std::string TilePath(const std::string& texture);
std::string LockedFacePath(const std::string& texture);
std::string UnlockedFacePath(const std::string& texture);
std::string IndicatorPath(const std::string& texture);

void BuildSkinShopScene(engine::Engine& e, const GameOptions& options);

}  // namespace game::scenes
