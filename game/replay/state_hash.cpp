#include "replay/state_hash.h"

#include "challenge/challenge_game_controller.h"
#include "core/presentation_only.h"
#include "gameplay/game_controller.h"

namespace game::replay {

namespace {

// The score of the challenge run in play, if any: a playback that scores differently in a
// level has left the recorded run even where every object stands where it stood.
template <Mode M>
void challengeScore(StateHasher& h) {
  if (auto* run = ChallengeGameControllerT<M>::_instance) h.value(run->currentScore);
}

}  // namespace

void StateHasher::bytes(const void* p, std::size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  // The product wraps modulo 2^64, as unsigned arithmetic does.
  for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
}

void StateHasher::state(const engine::Engine& eng) {
  value(eng.activeSceneIndex());
  value(eng.time().time);
  for (auto& o : eng.objects()) {
    if (o->GetComponentInParent<PresentationOnly>()) continue;
    bytes(o->name().data(), o->name().size());
    value(o->activeInHierarchy());
    const engine::Vec3 p = o->transform().position();
    value(p);
  }
  if (auto* run = GameController::_instance) {
    value(run->currentScore);
    value(run->numberOfGems);
  }
#define SKYSTEP_HASH_CHALLENGE_SCORE(Hasher, M) challengeScore<M>(Hasher);
  SKYSTEP_EACH_CHALLENGE_MODE(SKYSTEP_HASH_CHALLENGE_SCORE, *this)
#undef SKYSTEP_HASH_CHALLENGE_SCORE
}

std::uint64_t StateHash(const engine::Engine& engine) {
  StateHasher h;
  h.state(engine);
  return h.hash();
}

}  // namespace game::replay
