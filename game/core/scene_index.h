// Every scene's build index, in one place: the buttons that load scenes, the scene
// registration, the automation and the tests all read them from here.
#pragma once

namespace game::scenes {

inline constexpr int kSplashScene = 0;         // opened at launch
inline constexpr int kMainScene = 1;           // menu, endless run, game over
inline constexpr int kLevelMenuScene = 2;      // the challenge levels
inline constexpr int kCommonScene = 3;         // the four challenge modes
inline constexpr int kReverseScene = 4;
inline constexpr int kUpsideDownScene = 5;
inline constexpr int kPerfectBounceScene = 6;
inline constexpr int kSkinShopScene = 7;
inline constexpr int kDemoScene = 8;           // the movement demos; nothing in the game opens it

}  // namespace game::scenes
