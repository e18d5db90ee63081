// The stored-settings service: one flat namespace of keys holding a 32-bit integer or a text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Log;

class Settings {
 public:
  enum class Type { Int, String };
  struct Entry {
    std::string key;
    Type type;
    std::int32_t intValue = 0;
    std::string stringValue;
  };

  virtual ~Settings() = default;
  // True when a value of either type is stored under key.
  virtual bool HasKey(const std::string& key) const = 0;
  // The stored integer; 0 when absent or when the key holds a text.
  virtual std::int32_t GetInt(const std::string& key) const = 0;
  // The stored text; empty when absent or when the key holds an integer.
  virtual std::string GetString(const std::string& key) const = 0;
  virtual void SetInt(const std::string& key, std::int32_t value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  // Every stored entry, sorted by key.
  virtual std::vector<Entry> Entries() const = 0;
  // Blocks until every write made so far has reached storage (quit, going to the background).
  virtual void Flush() {}
};

// Settings held in memory only: the tests' store, and the fallback when storage fails.
class MemorySettings : public Settings {
 public:
  bool HasKey(const std::string& key) const override;
  std::int32_t GetInt(const std::string& key) const override;
  std::string GetString(const std::string& key) const override;
  void SetInt(const std::string& key, std::int32_t value) override;
  void SetString(const std::string& key, const std::string& value) override;
  std::vector<Entry> Entries() const override;
  void Load(std::vector<Entry> entries);

 private:
  std::vector<Entry> entries_;  // sorted by key
  Entry* find(const std::string& key);
  const Entry* find(const std::string& key) const;
};

// The data directory: $XDG_DATA_HOME/skystep, else ~/.local/share/skystep; override wins.
std::string DefaultDataDirectory();

}  // namespace engine
