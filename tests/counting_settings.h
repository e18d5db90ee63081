// Memory settings that count what the game asks of them: writes by key (rewriting a stored
// value with the same one still counts) and flushes.
#pragma once

#include "engine/settings.h"

#include <map>
#include <string>

namespace skystep_test {

struct CountingSettings : engine::MemorySettings {
  std::map<std::string, int> writes;
  int flushes = 0;

  void SetInt(const std::string& key, std::int32_t value) override {
    ++writes[key];
    MemorySettings::SetInt(key, value);
  }
  void SetString(const std::string& key, const std::string& value) override {
    ++writes[key];
    MemorySettings::SetString(key, value);
  }
  void Flush() override { ++flushes; }
};

}  // namespace skystep_test
