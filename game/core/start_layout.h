// Where the start screens put their parts, as shares of the screen's height from the bottom
// (see HeightPlacement): clear of the waiting ball and its stair on every screen shape.
#pragma once

namespace game {

struct StartLayout {
  float hand = 0.555f;   // the hand's sweep, above the ball
  float hint = 0.49f;    // "Drag to steer", between the sweep and the ball
  float play = 0.2f;     // below the ball's stair
  float menus = 0.09f;   // the skin shop and level menu buttons, at the bottom
  float daily = 0.645f;  // the day's climb, under the menu's counters and above the hand
  float card = 0.0f;     // the challenge card: 0 leaves it at the top, under the score
};

inline constexpr StartLayout kStartLayout{};
// Upside down the ball waits high on the screen with its stair above it: everything goes
// below it, the card too.
inline constexpr StartLayout kUpsideDownStartLayout{.hand = 0.271f, .hint = 0.198f, .play = 0.104f, .card = 0.448f};

}  // namespace game
