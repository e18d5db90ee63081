// Memory settings that count what the game asks of them: reads and writes by key (rewriting
// a stored value with the same one still counts) and flushes.
#pragma once

#include "engine/settings.h"

#include <map>
#include <string>

namespace skystep_test {

struct CountingSettings : engine::MemorySettings {
  std::map<std::string, int> writes;
  mutable std::map<std::string, int> reads;  // has-key tests and gets alike
  int flushes = 0;

  bool HasKey(const std::string& key) const override {
    ++reads[key];
    return MemorySettings::HasKey(key);
  }
  std::int32_t GetInt(const std::string& key) const override {
    ++reads[key];
    return MemorySettings::GetInt(key);
  }
  std::string GetString(const std::string& key) const override {
    ++reads[key];
    return MemorySettings::GetString(key);
  }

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
