// The look of the main scene: one coherent pastel palette for the track and the UI.
#pragma once

#include <engine/math.h>

namespace game::palette {

using engine::Color32;

// The track's resting colour, before any recolouring: unlike every colour the fourth coin
// paints (kStairPalette), so the first recolouring shows.
inline constexpr Color32 Stair{150, 128, 236, 255};
inline constexpr Color32 Obstacle{255, 160, 178, 255};  // light coral: apart from every track colour
inline constexpr Color32 Coin{255, 196, 36, 255};          // a coin as drawn
inline constexpr Color32 CoinTouched{255, 255, 255, 255};  // while the ball touches it
inline constexpr Color32 CoinLeft{255, 150, 40, 255};      // after the ball has left it
inline constexpr Color32 Diamond{64, 224, 255, 255};
inline constexpr Color32 Ball{255, 255, 255, 255};
inline constexpr Color32 Debris{255, 120, 120, 255};
inline constexpr Color32 DaySky{255, 226, 205, 255};       // the solid colour of the day look
inline constexpr Color32 NightSky{70, 56, 120, 255};       // the sky box's colour, roughly, at eye height
inline constexpr Color32 PointLabel{255, 255, 255, 255};

inline constexpr Color32 MenuBackdrop{38, 30, 96, 255};   // deep violet behind the splash and the level menu
inline constexpr Color32 PanelDim{46, 26, 110, 200};  // a deep violet veil, not a grey one, over either sky
// Under a challenge's banner: lighter, so the run's score above the card still reads through it.
inline constexpr Color32 ResultDim{20, 16, 48, 100};
inline constexpr Color32 StartCard{255, 255, 255, 200};  // the challenge start card
inline constexpr Color32 Card{255, 255, 255, 255};
inline constexpr Color32 Accent{255, 94, 125, 255};
inline constexpr Color32 AccentAlt{88, 86, 214, 255};
inline constexpr Color32 TextDark{40, 34, 80, 255};
inline constexpr Color32 TextLight{255, 255, 255, 255};
inline constexpr Color32 TextOutline{52, 40, 110, 255};  // the ink round light text on the sky
inline constexpr Color32 Gold{255, 196, 36, 255};
inline constexpr Color32 WinnerStair{255, 214, 90, 255};  // the challenge finish, golden
inline constexpr Color32 IconButton{88, 86, 214, 235};     // the moon and the cog: read on both skies
inline constexpr Color32 SettingsTray{255, 255, 255, 150};

}  // namespace game::palette
