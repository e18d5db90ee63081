#include "store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::store {

namespace {

// flock, not fcntl: its lock belongs to this open file, so a second opening in the same
// process is refused too, and SQLite's own fcntl locks on the database are left alone.
// -1 with err set when it cannot be had.
int lockOpened(int fd, int& err) {
  if (fd < 0) {
    err = errno;
    return -1;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    err = errno;
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
  if (this != &other) {
    release();
    dirFd_ = other.dirFd_;
    fileFd_ = other.fileFd_;
    other.dirFd_ = other.fileFd_ = -1;
  }
  return *this;
}

StoreLock::~StoreLock() { release(); }

void StoreLock::release() {
  for (int* fd : {&dirFd_, &fileFd_})
    if (*fd >= 0) close(*fd);  // closing the last descriptor of the open file releases its lock
  dirFd_ = fileFd_ = -1;
}

StoreLock StoreLock::Take(const std::string& dir, const std::string& lockFile, std::string& problem) {
  StoreLock lock;
  int dirErr = 0, fileErr = 0;
  lock.dirFd_ = lockOpened(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), dirErr);
  if (dirErr == EWOULDBLOCK) {
    problem = "another copy of the game is using " + dir;
    return lock;
  }
  lock.fileFd_ = lockOpened(open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644), fileErr);
  if (fileErr == EWOULDBLOCK) {
    lock.release();
    problem = "another copy of the game is using " + lockFile;
    return lock;
  }
  if (!lock.held())
    problem = "cannot lock " + dir + " (" + std::strerror(dirErr) + ") nor " + lockFile + " (" + std::strerror(fileErr) + ")";
  return lock;
}

}  // namespace platform::store
