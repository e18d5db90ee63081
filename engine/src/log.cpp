/*
 * Keeps log lines behind a mutex and forwards each new one to an optional sink; readers get
 * copies, so they hold no reference into the shared buffer.
 */
#include "engine/log.h"

#include <algorithm>

namespace engine {

void Log::write(LogLevel level, const std::string& line) {
  Sink sink;
  {
    std::lock_guard lock(mutex_);
    lines_.push(line);
    sink = sink_;
  }
  // Called on a copy after the lock is released, so a sink may itself use the log without
  // deadlocking.
  if (sink) sink(level, line);
}

void Log::setSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

std::vector<std::string> Log::lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.items().begin(), lines_.items().end()};
}

std::vector<std::string> Log::takeNew() {
  std::lock_guard lock(mutex_);
  return lines_.take();
}

bool Log::contains(const std::string& line) const {
  std::lock_guard lock(mutex_);
  return std::find(lines_.items().begin(), lines_.items().end(), line) != lines_.items().end();
}

std::uint64_t Log::lineCount() const {
  std::lock_guard lock(mutex_);
  return lines_.total();
}

void Log::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
