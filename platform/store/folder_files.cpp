#include "folder_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace engine {
namespace {

bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

std::string Reason(const std::string& path, const char* what) { return path + ": " + what + " (" + std::strerror(errno) + ")"; }

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::string> FolderFiles::Read(const std::string& name, std::size_t maxBytes, std::string& error) {
  error.clear();
  if (!PlainName(name)) return error = "'" + name + "' is not a plain file name", std::nullopt;
  const std::string p = path(name);
  Fd f;
  f.fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (f.fd < 0) {
    if (errno == ENOENT) return std::nullopt;  // no file: nothing to say
    return error = Reason(p, errno == ELOOP ? "is a link, not read" : "cannot be opened"), std::nullopt;
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return error = Reason(p, "cannot be examined"), std::nullopt;
  if (!S_ISREG(st.st_mode)) return error = p + ": is not a regular file, not read", std::nullopt;
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
    return error = p + ": is " + std::to_string(st.st_size) + " bytes, more than " + std::to_string(maxBytes) + ", not read",
           std::nullopt;
  std::string bytes;
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return error = Reason(p, "cannot be read"), std::nullopt;
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
    if (bytes.size() > maxBytes) return error = p + ": grew past " + std::to_string(maxBytes) + " bytes while read", std::nullopt;
  }
  return bytes;
}

bool FolderFiles::Write(const std::string& name, const std::string& bytes, std::string& error) {
  error.clear();
  if (!PlainName(name)) return error = "'" + name + "' is not a plain file name", false;
  const std::string target = path(name);
  std::random_device entropy;
  std::string temp;
  Fd f;
  for (int attempt = 0; attempt < 8 && f.fd < 0; ++attempt) {
    temp = path("." + name + ".tmp-" + std::to_string(entropy()));
    f.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (f.fd < 0 && errno != EEXIST) break;
  }
  if (f.fd < 0) return error = Reason(temp, "cannot be created"), false;
  if (!WriteAll(f.fd, bytes) || ::fsync(f.fd) != 0) {
    error = Reason(target, "could not be written; the previous file is kept");
    ::unlink(temp.c_str());
    return false;
  }
  ::close(f.fd);
  f.fd = -1;
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    error = Reason(target, "could not be replaced; the previous file is kept");
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
