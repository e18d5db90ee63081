#include "store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

StoreLock::~StoreLock() {
  if (fd_ >= 0) close(fd_);  // closing the last descriptor of the open file releases the lock
}

StoreLock StoreLock::Take(const std::string& path, std::string& problem) {
  StoreLock lock;
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = "cannot create the lock file " + path + " (" + std::strerror(errno) + ")";
    return lock;
  }
  // flock, not fcntl: its lock belongs to this open file, so a second opening in the same
  // process is refused too, and SQLite's own fcntl locks on the database are left alone.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    close(fd);
    problem = err == EWOULDBLOCK ? "another copy of the game is using " + path
                                 : "cannot lock " + path + " (" + std::strerror(err) + ")";
    return lock;
  }
  lock.fd_ = fd;
  return lock;
}

}  // namespace engine
