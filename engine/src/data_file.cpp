#include "engine/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory, not a file";
  if (S_ISFIFO(mode)) return "a pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  return "not a regular file";
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string ByteSizeText(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

UniqueFile OpenDataFile(const std::string& path, std::size_t maxBytes, std::string& problem, Links links) {
  problem.clear();
  // O_NONBLOCK: opening a FIFO for reading waits for a writer otherwise. O_NOFOLLOW: a link
  // in the file's place is refused, not read through.
  const int fd = open(path.c_str(), O_RDONLY | (links == Links::Refused ? O_NOFOLLOW : 0) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) return nullptr;
    problem = err == ELOOP ? "a link, not a file" : std::strerror(err);
    return nullptr;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    problem = std::strerror(errno);
    close(fd);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    problem = kindOf(st.st_mode);
    close(fd);
    return nullptr;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    problem = std::to_string(st.st_size) + " bytes, over the " + ByteSizeText(maxBytes) + " such a file can have";
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, "rb");
  if (!file) {
    problem = std::strerror(errno);
    close(fd);
  }
  return UniqueFile(file);
}

std::optional<std::string> ReadDataFile(const std::string& path, std::size_t maxBytes, std::string& problem) {
  UniqueFile file = OpenDataFile(path, maxBytes, problem);
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    // The size was checked when it was opened; a file that grows since is held to it too.
    if (bytes.size() + n > maxBytes) {
      problem = "grew past the " + ByteSizeText(maxBytes) + " such a file can have while it was read";
      return std::nullopt;
    }
    bytes.append(buffer, n);
    if (n < sizeof buffer) break;
  }
  if (std::ferror(file.get())) {
    problem = "cannot be read";
    return std::nullopt;
  }
  return bytes;
}

bool WriteDataFile(const std::string& path, std::string_view bytes, std::string& problem) {
  const std::filesystem::path target(path);
  std::string partial = (target.parent_path() / (target.filename().string() + ".partial-XXXXXX")).string();
  // mkostemp creates the name exclusively: a link or a file already there makes it pick another.
  const int fd = mkostemp(partial.data(), O_CLOEXEC);
  if (fd < 0) {
    problem = std::string("cannot create a file beside ") + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  fchmod(fd, 0644);
  // Synced before the rename: after a crash the name holds the old file or the whole new one.
  const bool written = writeAll(fd, bytes) && fsync(fd) == 0;
  const int err = errno;
  if (close(fd) != 0 || !written) {
    problem = std::string("cannot write ") + path + " (" + std::strerror(written ? errno : err) + ")";
    unlink(partial.c_str());
    return false;
  }
  if (rename(partial.c_str(), path.c_str()) != 0) {  // replaces a link at path, never what it points to
    problem = std::string("cannot replace ") + path + " (" + std::strerror(errno) + ")";
    unlink(partial.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
