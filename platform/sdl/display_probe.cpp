#include "sdl/display_probe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace platform::sdl {

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// A connected stream socket to a Unix socket path (abstract when it starts with '\0').
int connectUnix(const std::string& path) {
  sockaddr_un addr{};
  if (path.size() >= sizeof addr.sun_path) return -1;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.data(), path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (path[0] == '\0' ? 0 : 1));
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) return fd;
  close(fd);
  return -1;
}

int connectTcp(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd >= 0 && connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  return fd;
}

// The X display "[host]:N[.screen]": its socket, connected.
int connectX(const std::string& display) {
  const auto colon = display.rfind(':');
  if (colon == std::string::npos) return -1;
  const std::string host = display.substr(0, colon);
  const int number = std::atoi(display.c_str() + colon + 1);
  if (host.empty() || host == "unix") {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    const int fd = connectUnix(std::string(1, '\0') + path);  // Linux servers listen here too
    return fd >= 0 ? fd : connectUnix(path);
  }
  return connectTcp(host, 6000 + number);
}

// Sends the X connection set-up request (no authorisation) and waits for the first byte of
// the reply: success, failure and "authenticate" all count as answering.
bool xAnswers(const std::string& display) {
  const int fd = connectX(display);
  if (fd < 0) return false;
  const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // little endian, protocol 11.0
  bool answered = false;
  if (send(fd, setup, sizeof setup, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof setup)) {
    pollfd p{fd, POLLIN, 0};
    unsigned char reply = 0;
    answered = poll(&p, 1, -1) == 1 && recv(fd, &reply, 1, 0) == 1;  // the caller bounds the wait
  }
  close(fd);
  return answered;
}

bool waylandAnswers(const std::string& name) {
  const std::string path = !name.empty() && name[0] == '/' ? name : env("XDG_RUNTIME_DIR") + "/" + name;
  const int fd = connectUnix(path);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// Runs ask on a thread of its own and waits at most until deadline: a server that never
// answers keeps that thread, not the game. False when it did not finish in time.
bool answersBy(std::chrono::steady_clock::time_point deadline, bool (*ask)(const std::string&), std::string what) {
  auto result = std::make_shared<std::promise<bool>>();
  std::future<bool> answer = result->get_future();
  std::thread([result, ask, what = std::move(what)] { result->set_value(ask(what)); }).detach();
  return answer.wait_until(deadline) == std::future_status::ready && answer.get();
}

}  // namespace

DisplayProbe ProbeDisplay(std::chrono::milliseconds timeout) {
  const std::string x = env("DISPLAY"), wayland = env("WAYLAND_DISPLAY");
  DisplayProbe probe;
  if (x.empty() && wayland.empty()) return probe;
  probe.name = x.empty() ? wayland : x;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const bool xOk = !x.empty() && answersBy(deadline, xAnswers, x);
  const bool waylandOk = !xOk && !wayland.empty() && answersBy(deadline, waylandAnswers, wayland);
  if (waylandOk && !x.empty()) unsetenv("DISPLAY");
  probe.state = xOk || waylandOk ? DisplayState::Answers : DisplayState::Silent;
  return probe;
}

}  // namespace platform::sdl
