// The page's stored settings, in the browser's local storage (kept across reloads and closed
// tabs, per site). Reads are answered from memory; every write goes through to the storage at
// once, which costs the frame microseconds and leaves nothing to lose when the tab is closed.
// Storage the browser refuses (disabled, private modes, full) leaves settings held in memory
// for this visit, with one error line in the log; refused writes are tried again on Flush.
#pragma once

#include "engine/settings.h"

#include <memory>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Log;
}

namespace platform::web {

class BrowserSettings : public engine::Settings {
 public:
  // Reads every stored setting. Items that are not well-formed are left where they are and
  // named in one log line. log must outlive the settings.
  explicit BrowserSettings(engine::Log& log);

  bool HasKey(const std::string& key) const override { return memory_.HasKey(key); }
  std::int32_t GetInt(const std::string& key) const override { return memory_.GetInt(key); }
  std::string GetString(const std::string& key) const override { return memory_.GetString(key); }
  void SetInt(const std::string& key, std::int32_t value) override;
  void SetString(const std::string& key, const std::string& value) override;
  std::vector<Entry> Entries() const override { return memory_.Entries(); }
  void Flush() override;

 private:
  void store(const Entry& entry);

  engine::Log& log_;
  engine::MemorySettings memory_;
  bool available_ = true;          // the browser lets the page keep data
  bool failing_ = false;           // the last write was refused (log once per spell)
  std::map<std::string, Entry> unsaved_;  // values whose last write was refused
};

}  // namespace platform::web
