// The data directory's advisory lock: one copy of the game at a time saves settings there. A
// second copy finds the lock taken, reads the stored values and saves nothing (it says so).
// The kernel drops the lock when its holder exits, however it exits, so a killed copy never
// leaves the directory locked.
//
// The lock is taken on the directory itself, which needs no new file, so that a lock file that
// cannot be made or opened (a folder in its place, a file of another user's, a dangling link,
// no free inodes) does not stop every copy from saving. The lock file is locked too when it can
// be, for copies of older builds that know only the file.
#pragma once

#include <string>

namespace platform::store {

class StoreLock {
 public:
  StoreLock() = default;
  StoreLock(StoreLock&& other) noexcept : dirFd_(other.dirFd_), fileFd_(other.fileFd_) { other.dirFd_ = other.fileFd_ = -1; }
  StoreLock& operator=(StoreLock&& other) noexcept;
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  ~StoreLock();

  // Takes the lock on dir and on the lock file in it (created when missing, never through a
  // link), without waiting. Not held() when another copy of the game holds either, or when
  // neither can be locked; problem says which.
  static StoreLock Take(const std::string& dir, const std::string& lockFile, std::string& problem);
  bool held() const { return dirFd_ >= 0 || fileFd_ >= 0; }

 private:
  void release();
  int dirFd_ = -1, fileFd_ = -1;
};

}  // namespace platform::store
