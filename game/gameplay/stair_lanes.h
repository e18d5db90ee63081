// What every stair of every mode has: its lanes, each with an obstacle, a coin, a diamond and
// a point label, side by side across the stair (entry i of each list stands on lane i). The
// modes' stairs differ only in how they draw the lanes' contents when enabled.
#pragma once

#include <engine/engine.h>

#include <vector>

namespace game {

class StairLanes : public engine::Component {
 public:
  std::vector<engine::GameObject*> obstacleCont;  // lane i's obstacle, tagged "Obstacle"
  std::vector<engine::GameObject*> diamondCont;   // lane i's diamond, tagged "Diamond"
  std::vector<engine::GameObject*> coinCont;      // lane i's coin, tagged "Coin"
  std::vector<engine::TextMesh*> points;          // lane labels, matched by last character
  engine::Color32 coinColor{255, 200, 40, 255};   // a coin's resting colour
  int temporaryIndex = 10;   // lane of the last obstacle drawn; 10 is no lane
  float destination = 2.0f;  // sideways speed of a sliding stair, units per second

  StairLanes() { pauseUpdates(true); }
  // A sliding stair is the only one with anything to do each frame.
  bool IsMoving() const { return moving_; }
  void SetMoving(bool moving) {
    moving_ = moving;
    pauseUpdates(!moving);
  }

  // Empties the stair: every obstacle, coin and diamond deactivated.
  void DestroyeAllHardel_Coin();
  // Gives the coin a fresh colour override with its resting colour.
  void CoinColorReset(engine::GameObject& coin);

  void onDisable() override;
  void onUpdate() override;

 private:
  bool moving_ = false;
};

}  // namespace game
