#include "ads/ad_checkpoint.h"

namespace game {

void AdGenrate::onEnable() {
  adManager = engine().FindFirstActive<AdManager>();
  AdManager::ShowWhenDue(adManager);
}

}  // namespace game
