// The ad checkpoint of a screen that is not the menu (the level screens): each time its
// object is shown, the interstitial appears if three plays have started since the last one.
#pragma once

#include "ads/ad_manager.h"

#include <engine/engine.h>

namespace game {

class AdGenrate : public engine::Component {
 public:
  AdManager* adManager = nullptr;  // found again at every enabling (it lives in another scene)

  const char* typeName() const override { return "AdGenrate"; }
  void onEnable() override;
};

}  // namespace game
