// The autoplay bot: a player that looks only at what a player sees (the ball, the coming
// stairs' obstacles, coins and diamonds, the buttons on screen) and acts only through the
// pointer: drags to steer, taps to press buttons. Used by headless runs, benchmarks and the
// window's attract mode.
#pragma once

#include <engine/engine.h>

#include <string>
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
};

class AutoplayBot {
 public:
  explicit AutoplayBot(BotOptions options = {}) : options_(options), random_(options.seed) {}

  // Called before each engine frame; writes the pointer fields of the frame's input.
  void operator()(engine::Engine& engine, engine::InputFrame& input);

  int plays() const { return plays_; }
  int restarts() const { return restarts_; }
  int adsClosed() const { return adsClosed_; }

 private:
  enum class Tap { None, Down, Up };
  // A lane of the judged stair: children within a quarter unit of x share it.
  struct Lane {
    float x;
    bool blocked = false;
    float value = 0.0f;
  };
  bool tapObject(engine::Engine& e, engine::InputFrame& in, const std::string& path);
  void steer(engine::Engine& e, engine::InputFrame& in, engine::GameObject& ball);
  float chooseLaneX(engine::Engine& e, const engine::GameObject& stair);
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
  engine::Random random_;
  std::vector<Lane> lanes_;  // chooseLaneX's scratch, kept so steering frames do not allocate
  int plays_ = 0, restarts_ = 0, adsClosed_ = 0;
};

}  // namespace game::autoplay
