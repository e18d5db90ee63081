// A challenge ball's rulebook: judges every trigger contact by the other object's tag, as
// the mode's rules say. Landings and coins score and count towards the level; once the
// level length is passed the next one places the winner stair; touching it completes the
// level; an obstacle, leaving the view, or (where the rules say so) a coinless landing
// fails it. One template, instantiated for each challenge mode (CommonBallController, ...).
#pragma once

#include "challenge/winner_screen.h"
#include "core/challenge_rules.h"
#include "gameplay/mode_types.h"

#include <engine/engine.h>

#include <array>

namespace game {

// The coin rule's state, carried only by the modes whose rules demand a coin between two
// landings (PerfectBounceBallController).
struct CoinRuleState {
  bool DeActivateFirstStairs = false;  // set by the run's first landing, exempt from the rule
  bool IsCoinHitted = true;            // no coin since the ball left a stair: a landing now fails
};
struct NoCoinRule {};

template <Mode M>
class ChallengeBallControllerT : public engine::Component,
                                 public std::conditional_t<kChallengeRules<M>.coinlessLandingFails, CoinRuleState, NoCoinRule> {
 public:
  static constexpr const ChallengeRules& rules = kChallengeRules<M>;

  bool IsGeneratedWinnerStairs = false;  // armed by every recycle; the next count past N places the winner stair
  engine::ObjectTemplate smokeParticle;
  int numberOfCurrentStairs = 0;  // recycles done in this run
  bool flag2 = true;              // the ball has left a stair since its last coin
  bool flag3 = true;              // stair colouring armed; never re-armed in a challenge run
  int firstIndex = 0;             // ring index of the oldest stair
  int lastIndex = 0;              // ring index of the topmost stair
  int coinScoreManager = 1;       // 1 plus the coins of this run
  std::array<engine::Color32, 10> allColor{};
  int num = 0;  // palette index of the next stair colouring
  std::array<engine::Color32, 2> coinColor{{{255, 200, 40, 255}, {255, 255, 255, 255}}};  // left, touched
  engine::ColorOverride block;

  static constexpr const char* kWon = WinnerScreen::kWonText;
  static constexpr const char* kFailed = WinnerScreen::kFailedText;

  engine::Routine SettingMaterialOnStairs();

  const char* typeName() const override { return ModeClassName<M, ChallengeBallControllerT>("BallController"); }
  void onEnable() override;
  void onStart() override;
  void onContactBegin(engine::Collider& other) override;
  void onContactEnd(engine::Collider& other) override;
  void onBecameInvisible() override;

 private:
  void landOnStair();
  void collectCoin(engine::GameObject& coin);
  void countTowardsLevel();
  void reachWinnerStair();
  void hitObstacle();
  void showBanner(const char* text);
  void colourCoin(engine::GameObject& coin, engine::Color32 c);
};

using CommonBallController = ChallengeBallControllerT<Mode::Common>;
using ReverseBallController = ChallengeBallControllerT<Mode::Reverse>;
using UpsideDownBallController = ChallengeBallControllerT<Mode::UpsideDown>;
using PerfectBounceBallController = ChallengeBallControllerT<Mode::PerfectBounce>;

}  // namespace game
