// The ball's rulebook: judges every trigger contact by the other object's tag. A landing
// scores and recycles the stair ring, coins on consecutive bounces build a combo, a diamond
// adds to the stored balance, and an obstacle or leaving the camera's view ends the run.
#pragma once

#include "gameplay/mode_types.h"

#include <engine/engine.h>

#include <array>
#include <string>

namespace game {

// The stair palette the track steps through at every fourth coin of a streak.
inline constexpr std::array<engine::Color32, 10> kStairPalette{{
    {49, 0, 156, 255}, {144, 0, 16, 255}, {255, 129, 0, 255}, {0, 150, 157, 255}, {141, 0, 156, 255},
    {0, 14, 156, 255}, {0, 149, 102, 255}, {156, 0, 45, 255}, {37, 150, 0, 255}, {0, 61, 156, 255},
}};

class BallController : public engine::Component {
 public:
  engine::ObjectTemplate smokeParticle;
  bool flag2 = true;  // stair-leave flag: a landing scores only while it is set
  bool flag3 = true;  // colouring armed: set by scoring landings
  int firstIndex = 0; // ring index of the lowest stair
  int lastIndex = 0;  // ring index of the highest stair
  int coinScoreManager = 1;  // 1: the next coin is worth +2
  std::array<engine::Color32, 10> allColor{};
  int num = 0;  // palette index of the next recolouring
  std::array<engine::Color32, 2> coinColor{{{255, 200, 40, 255}, {255, 255, 255, 255}}};
  engine::ColorOverride block;

  void SettingHighScore();
  void NumberVisible(engine::GameObject& obj, const std::string& label);
  engine::Routine NumberHide(engine::GameObject* obj);
  engine::Routine SettingMaterialOnStairs();

  const char* typeName() const override { return "BallController"; }
  void onEnable() override;
  void onStart() override;
  void onContactBegin(engine::Collider& other) override;
  void onContactEnd(engine::Collider& other) override;
  void onBecameInvisible() override;

 private:
  void hitObstacle();
  void landOnStair();
  void collectCoin(engine::GameObject& coin);
  void collectDiamond(engine::GameObject& diamond);
  void addPoints(int points);
  void colourCoin(engine::GameObject& coin, engine::Color32 c);
};


}  // namespace game
