#include "engine/log.h"

#include <algorithm>

namespace engine {

void Log::write(LogLevel level, const std::string& line) {
  Sink sink;
  {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
    sink = sink_;
  }
  if (sink) sink(level, line);
}

void Log::setSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

std::vector<std::string> Log::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> Log::takeNew() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
  taken_ = lines_.size();
  return out;
}

bool Log::contains(const std::string& line) const {
  std::lock_guard lock(mutex_);
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

void Log::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  taken_ = 0;
}

}  // namespace engine
