// Every stored-settings key the game uses, in one place. Values are exact: stored data of
// earlier launches depends on them.
#pragma once

namespace game::keys {

inline constexpr const char* HighScore = "HighScore";              // int: best endless score
inline constexpr const char* Gems = "Gems";                        // int: diamond balance
inline constexpr const char* Sound = "Sound";                      // "On" / "Off"
inline constexpr const char* EnvironmentMode = "EnvironmentMode";  // "Night" / "Morning"
inline constexpr const char* BallTextureName = "BallTextureName";  // chosen skin texture
inline constexpr const char* BallIndicatorName = "BallIndicatorName";
inline constexpr const char* NumberOfStairs = "NumberOfStairs";    // int: chosen level length
inline constexpr const char* DailyDate = "DailyDate";              // YYYY-MM-DD of the day DailyBest belongs to
inline constexpr const char* DailyBest = "DailyBest";              // int: that day's best daily climb

}  // namespace game::keys

namespace game::stored {  // the values the keys hold, where the game writes a fixed text

inline constexpr const char* SoundOn = "On";         // under "Sound"; any other text is muted
inline constexpr const char* SoundOff = "Off";
inline constexpr const char* LevelCompleted = "1";   // under a level key, written by a win

}  // namespace game::stored
