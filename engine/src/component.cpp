#include "engine/component.h"

#include "engine/engine.h"
#include "engine/object.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_) {
    object_->engine().activity_.Changed();
    object_->engine().physics().Turned(*object_);
  }
  if (!object_ || !object_->activeInHierarchy() || !created_) return;
  if (enabled && !enableRan_) {
    enableRan_ = true;
    onEnable();
  } else if (!enabled && enableRan_) {
    enableRan_ = false;
    onDisable();
  }
}

void Component::pauseUpdates(bool paused) {
  if (updatesPaused_ == paused) return;
  updatesPaused_ = paused;
  if (object_) object_->engine().activity_.Changed();  // the frame pass lists its runners again
}

void Component::StartRoutine(Routine routine) { engine().StartRoutine(*this, std::move(routine)); }
void Component::StopAllRoutines() { engine().StopRoutines(*this); }

}  // namespace engine
