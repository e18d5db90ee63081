// The application log: plain lines passed to an optional sink, and kept in memory until a
// reader (the automation snapshot, a test) takes them: at most kKeptLines, the newest.
#pragma once

#include "engine/unread_record.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;
  static constexpr std::size_t kKeptLines = 1024;

  // Thread-safe: the ads SDK's worker thread writes here too.
  void info(const std::string& line) { write(LogLevel::Info, line); }
  void error(const std::string& line) { write(LogLevel::Error, line); }
  void write(LogLevel level, const std::string& line);

  void setSink(Sink sink);
  // The lines not taken yet (all of them when nobody takes any, up to kKeptLines).
  std::vector<std::string> lines() const;
  // The lines not taken yet, which the log then forgets (the automation snapshot uses it).
  std::vector<std::string> takeNew();
  // Whether a line not taken yet reads exactly so.
  bool contains(const std::string& line) const;
  // Lines written since the log was created, taken, dropped or kept.
  std::uint64_t lineCount() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  UnreadRecord<std::string> lines_{kKeptLines};
  Sink sink_;
};

}  // namespace engine
