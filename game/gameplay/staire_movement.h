// One stair of the track. Its lanes each hold an obstacle, a coin, a diamond and a point
// label; every enabling draws new contents for the current score (one coin, usually a
// diamond, one to four obstacles never in their lanes) and sets the speed of the tier.
#pragma once

#include "gameplay/mode.h"

#include <engine/engine.h>

#include <vector>

namespace game {

template <Mode M>
class StaireMovementT : public engine::Component {
 public:
  std::vector<engine::GameObject*> obstacleCont;  // lane i's obstacle, tagged "Obstacle"
  std::vector<engine::GameObject*> diamondCont;   // lane i's diamond, tagged "Diamond"
  std::vector<engine::GameObject*> coinCont;      // lane i's coin, tagged "Coin"
  std::vector<engine::TextMesh*> points;          // lane labels, matched by last character
  engine::Color32 coinColor{255, 200, 40, 255};
  int temporaryIndex = 10;   // lane of the last obstacle drawn; 10 is no lane
  float destination = 2.0f; // sideways speed of a sliding stair, units per second
  bool IsMoving = false;

  void DestroyeAllHardel_Coin();
  void CoinColorReset(engine::GameObject& coin);

  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

 private:
  int drawCoin();
  int drawDiamondAvoiding(int coin);
  void drawObstacles(int coin, int diamond, int count);
};

using StaireMovement = StaireMovementT<Mode::Endless>;

}  // namespace game
