#include "ads/ad_event_inbox.h"

#include <utility>

namespace game {

void AdEventInbox::Deliver(std::function<void()> event) {
  {
    std::lock_guard lock(mutex_);
    if (!open_) {
      kept_.push_back(std::move(event));
      return;
    }
  }
  event();  // outside the lock: a handler loads again, and an SDK may answer that at once
}

void AdEventInbox::Open() {
  for (;;) {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      if (kept_.empty()) {
        open_ = true;  // only once nothing is kept, so no later event overtakes a kept one
        return;
      }
      batch.swap(kept_);
    }
    for (auto& event : batch) event();
  }
}

}  // namespace game
