// The autoplay bot: a player that looks only at what a player sees (the ball, the coming
// stairs' obstacles, coins and diamonds, the buttons on screen) and acts only through the
// pointer: drags to steer, taps to press buttons. Used by headless runs, benchmarks and the
// window's attract mode.
#pragma once

#include "autoplay/level_outcome.h"
#include "autoplay/next_stair.h"
#include "autoplay/scene_lookups.h"
#include "autoplay/stair_reading.h"
#include "core/challenge_rules.h"
#include "scenes/levels.h"

#include <engine/engine.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::autoplay {

struct BotOptions {
  float maxSteerSpeed = 18.0f;   // world units per second the bot's finger moves the ball
  float restartDelay = 2.0f;     // seconds on the game-over screen before pressing restart
  float menuDelay = 0.4f;        // seconds on the menu before pressing play
  // Chance, per stair, that the bot misjudges and aims at a random lane, as a tired player
  // does: it keeps runs finite. Drawn from the bot's own random source.
  float mistakeRate = 0.03f;
  std::uint64_t seed = 1;
  // Challenge levels to play, in order, instead of the endless mode: from the main menu
  // through the level menu to each level's button. A won level is followed by the next one
  // when the winner screen has brought the bot back to the level menu; a failed one is
  // played again.
  std::vector<levels::LevelRef> levels;
  // The object whose press closes a shown interstitial, when the ad SDK draws its ads in the
  // game's own scene (the stand-in does); empty when ads cover the game from outside it.
  std::string adClosePath;
};

class AutoplayBot {
 public:
  explicit AutoplayBot(BotOptions options = {});

  // Called before each engine frame; writes the pointer fields of the frame's input.
  void operator()(engine::Engine& engine, engine::InputFrame& input);

  int plays() const { return plays_; }
  int restarts() const { return restarts_; }
  int adsClosed() const { return adsClosed_; }
  // Every level asked for has been won (false when none was asked for).
  bool levelsDone() const { return !options_.levels.empty() && nextLevel_ >= options_.levels.size(); }

 private:
  enum class Tap { None, Down, Up };
  // How the mode being played steers and what it asks of a bounce.
  struct Steering {
    float sign = 1.0f;             // +1: the ball follows the drag; -1: it moves the other way
    bool coinEveryBounce = false;  // a landing without a coin since the last one fails
  };
  bool tapObject(engine::Engine& e, engine::InputFrame& in, engine::GameObject* obj);
  bool activeAt(engine::Engine& e, SceneLookups::Path& path);
  engine::GameObject* findBall(engine::Engine& e);
  void playEndless(engine::Engine& e, engine::InputFrame& in, double now);
  void chooseLevel(engine::Engine& e, engine::InputFrame& in);
  void playChallenge(engine::Engine& e, engine::InputFrame& in, const levels::LevelMode& mode);
  void noteLevelEnd();
  void steer(engine::Engine& e, engine::InputFrame& in, engine::GameObject& ball, const Steering& how);
  float chooseLaneX(const engine::Engine& e, const engine::GameObject& stair, const Steering& how);
  float bestLaneX(const std::vector<StairReading::Lane>& lanes) const;
  void releasePointer(engine::InputFrame& in);

  BotOptions options_;
  Tap tap_ = Tap::None;
  engine::Vec2 tapAt_{0, 0};
  double waitUntil_ = 0.0;    // unscaled seconds
  int lastScene_ = -1;
  bool steering_ = false;     // the finger is down for a drag
  float fingerX_ = 0.0f;      // pixels
  float commandedX_ = 0.0f;   // where the bot's drags have put the ball (world x)
  bool trackingRun_ = false;
  double overSince_ = 0.0;  // unscaled time the game-over screen was first seen
  const engine::GameObject* judgedStair_ = nullptr;  // the stair the current aim is for
  float judgedZ_ = 0.0f;
  bool mistake_ = false;
  std::uint64_t judgements_ = 0;  // counts the stairs judged
  // The lane chosen last and what it was chosen from: while the lanes, the judgement and
  // where the ball was put hold, so does the choice.
  struct Aim {
    std::uint64_t lanes = 0;      // StairReading::changes() of the lanes it was chosen from
    std::uint64_t judgement = 0;  // judgements_ when it was chosen
    std::uint32_t fromBits = 0;   // commandedX_'s bits
    bool operator==(const Aim&) const = default;
  };
  std::optional<Aim> aim_;
  float aimX_ = 0.0f;
  engine::Random random_;
  SceneLookups lookups_;
  // The objects the bot looks at every frame, each keeping its answer.
  struct Paths {
    SceneLookups::Path play, levels, hud, gameOver, restart, challengePlay, adClose;
  };
  Paths paths_;
  NextStair nextStair_;
  StairReading reading_;  // the judged stair's lanes
  std::size_t nextLevel_ = 0;               // index in options_.levels of the level to play
  std::optional<std::size_t> playing_;      // the level whose button the bot pressed last
  OutcomeEdge levelEnds_;
  int plays_ = 0, restarts_ = 0, adsClosed_ = 0;
};

}  // namespace game::autoplay
