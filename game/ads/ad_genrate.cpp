/*
 * Looks up the first active manager, then runs its checkpoint.
 */
#include "ads/ad_genrate.h"

namespace game {

void AdGenrate::onEnable() {
  adManager = engine().FindFirstActive<AdManager>();
  AdManager::ShowWhenDue(adManager);
}

}  // namespace game
