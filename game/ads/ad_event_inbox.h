// Holds the ad slot's events from the moment the slot exists until the manager's handlers are
// attached, then delivers them in the order they came. An SDK may answer a load from its own
// thread before the load call has even returned; without the inbox that answer had no handler
// yet and was lost (a lost failure left the game asking for no ad until the next checkpoint).
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace game {

class AdEventInbox {
 public:
  // Any thread. Runs the event at once when the inbox is open, else keeps it for Open.
  void Deliver(std::function<void()> event);
  // Main thread, once. Runs the kept events in arrival order (events that arrive meanwhile
  // queue behind them), then lets later events through at once.
  void Open();

 private:
  std::mutex mutex_;
  bool open_ = false;
  std::vector<std::function<void()>> kept_;
};

}  // namespace game
