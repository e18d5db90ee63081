#include "challenge/challenge_stair_movement.h"

#include "gameplay/run_state.h"
#include "core/challenge_rules.h"

namespace game {

// Each obstacle pick avoids only the coin's lane and the previous pick, so a lane picked two
// draws earlier may come again: it stays active and fewer obstacles show. With three lanes
// or more a pick always exists.
template <Mode M>
void ChallengeStaireMovementT<M>::onEnable() {
  constexpr const ChallengeRules& rules = kChallengeRules<M>;
  const RunState* run = CurrentRun<M>;
  const int s = run ? run->currentScore : 0;
  for (engine::GameObject* coin : coinCont) CoinColorReset(*coin);
  if (rules.logScoreOnStairEnable) engine().log().info("stair drawn at score " + std::to_string(s));

  const DifficultyTier& tier = TierFor(rules, s);
  engine::Random& rng = engine().random();
  const int c = rng.Range(0, static_cast<int>(coinCont.size()));
  coinCont[c]->SetActive(true);
  const int n = rng.Range(1, tier.maxObstacles + 1);
  for (int i = 0; i < n; ++i) {
    int k;
    do k = rng.Range(0, static_cast<int>(obstacleCont.size()));
    while (k == c || k == temporaryIndex);
    temporaryIndex = k;
    obstacleCont[k]->SetActive(true);
  }
  if (tier.timeScale > 0.0f) engine().SetTimeScale(tier.timeScale);
  SetMoving(false);
}

SKYSTEP_FOR_EACH_CHALLENGE_MODE(ChallengeStaireMovementT);

}  // namespace game
