// The calendars a launch may read the day from: the system's clock (UTC), or one fixed day
// (tests, the bot and headless runs given a date never read the clock).
#pragma once

#include "engine/services.h"

#include <ctime>
#include <string>

namespace platform::standins {

class FixedCalendar : public engine::Calendar {
 public:
  explicit FixedCalendar(std::string date) : date_(std::move(date)) {}
  std::string TodayUtc() override { return date_; }

 private:
  std::string date_;
};

// In the browser the C library's clock is the page's.
class SystemCalendar : public engine::Calendar {
 public:
  std::string TodayUtc() override {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (!gmtime_r(&now, &utc)) return {};
    char buf[16];
    return std::strftime(buf, sizeof buf, "%Y-%m-%d", &utc) ? std::string(buf) : std::string();
  }
};

}  // namespace platform::standins
