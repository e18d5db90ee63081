/*
 * Pushes through colliders, so a body with two colliders found in the sphere gets the force twice;
 * colliders without a body are skipped.
 */
#include "gameplay/effect_script.h"

namespace game {

template <Mode M>
void EffectScriptT<M>::onStart() {
  const engine::Vec3 p = transform().position();
  for (engine::Collider* c : engine().physics().OverlapSphere(p, radius))
    if (engine::Rigidbody* body = c->attachedRigidbody()) body->AddExplosionForce(power, p, radius, 3.0f);
}

SKYSTEP_FOR_EACH_MODE(EffectScriptT);

}  // namespace game
