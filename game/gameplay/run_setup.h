// The staircase every run of every mode starts from: the stair ring, the ball resting above
// it and the carrier that will pace it, with the numbers they are laid out by.
#pragma once

#include <engine/engine.h>
#include <engine/require.h>

#include <vector>

namespace game::run_setup {

inline constexpr int kStairCount = 15;     // stairs in the ring
inline constexpr float kStairRise = 0.7f;  // world units between stairs, up
inline constexpr float kStairRun = 2.0f;   // and forward
inline constexpr int kBareStairs = 4;      // the lowest stairs start empty
inline constexpr engine::Vec3 kBallStart{0.0f, 5.0f, 6.0f};
inline constexpr engine::Vec3 kCarrierStart{0.0f, 2.8f, 6.0f};

// One step above a stair: where the ring's next stair (or the winner stair) goes.
inline engine::Vec3 StepAbove(const engine::GameObject& stair) {
  return stair.transform().position() + engine::Vec3(0.0f, kStairRise, kStairRun);
}

// Builds the ring from the stair template upward from initialPos (which ends one step above
// the top stair); the lowest stairs are emptied at once.
template <class Stair>
void BuildStairRing(engine::Engine& e, const engine::ObjectTemplate& stairPrefs, std::vector<engine::GameObject*>& ring,
                    engine::Vec3& initialPos) {
  for (int i = 0; i < kStairCount; ++i) {
    engine::GameObject& stair = e.Instantiate(stairPrefs, initialPos);  // draws itself at score 0
    ring.push_back(&stair);
    initialPos.y += kStairRise;
    initialPos.z += kStairRun;
    if (i < kBareStairs)
      if (auto* lanes = engine::Require<Stair>(&stair, "the stair template's lanes")) lanes->DestroyeAllHardel_Coin();
  }
}

// The ball above the ring: kinematic (its bounce is scripted) and resting until play.
template <class Bounce>
engine::GameObject& SpawnBall(engine::Engine& e, const engine::ObjectTemplate& ballPrefs) {
  engine::GameObject& ball = e.Instantiate(ballPrefs, kBallStart);
  if (auto* body = ball.GetComponent<engine::Rigidbody>()) body->isKinematic = true;
  if (auto* bounce = engine::Require<Bounce>(&ball, "the ball template's bounce")) bounce->setEnabled(false);
  return ball;
}

// Moves the lowest stair of the ring (firstIndex) one step above the highest (lastIndex):
// deactivated first, which clears its contents, placed there (a teleport: it does not sweep
// through the ball on its way up the track), and activated, which draws new ones for the
// current score. The indices then name the new lowest and highest.
inline void RecycleLowestStair(const std::vector<engine::GameObject*>& ring, int& firstIndex, int& lastIndex) {
  const int size = static_cast<int>(ring.size());
  engine::GameObject* lowest = ring[firstIndex];
  lowest->SetActive(false);
  lowest->engine().physics().Teleport(*lowest, StepAbove(*ring[lastIndex]));
  lowest->SetActive(true);
  lastIndex = firstIndex;
  if (++firstIndex >= size) {
    firstIndex = 0;
    lastIndex = size - 1;
  }
}

// The quit popup: yes quits, no and close hide it.
inline void WireQuitPopup(engine::Engine& e, engine::GameObject* popUpPanel, engine::Button* btnYes,
                          engine::Button* btnNo, engine::Button* btnClose) {
  if (btnYes) btnYes->AddListener([&e] { e.Quit(); });
  for (engine::Button* b : {btnNo, btnClose})
    if (b && popUpPanel) b->AddListener([popUpPanel] { popUpPanel->SetActive(false); });
}

}  // namespace game::run_setup
