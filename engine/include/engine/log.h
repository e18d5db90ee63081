// The application log: plain lines, kept in memory for tests and passed to an optional sink.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  // Thread-safe: the ads SDK's worker thread writes here too.
  void info(const std::string& line) { write(LogLevel::Info, line); }
  void error(const std::string& line) { write(LogLevel::Error, line); }
  void write(LogLevel level, const std::string& line);

  void setSink(Sink sink);
  // Every line written since the log was created (or last cleared).
  std::vector<std::string> lines() const;
  // Lines written since the previous call of takeNew (the automation snapshot uses it).
  std::vector<std::string> takeNew();
  bool contains(const std::string& line) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  std::size_t taken_ = 0;
  Sink sink_;
};

}  // namespace engine
