// The data directory's advisory lock: one copy of the game at a time saves settings there. A
// second copy finds the lock taken, reads the stored values and saves nothing (it says so).
// The kernel drops the lock when its holder exits, however it exits, so a killed copy never
// leaves the directory locked.
#pragma once

#include <string>

namespace engine {

class StoreLock {
 public:
  StoreLock() = default;
  StoreLock(StoreLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  StoreLock& operator=(StoreLock&& other) noexcept;
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  ~StoreLock();

  // Takes the lock on path (creating the file), without waiting. Not held() when another open
  // file holds it (another copy of the game) or the file cannot be made; problem says which.
  static StoreLock Take(const std::string& path, std::string& problem);
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine
