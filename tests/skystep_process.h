// The skystep binary as a child process: arguments and environment of the test's choosing,
// standard input and output on pipes, standard error kept in a file. A bound on every wait
// guards against a hung child; it is not a measurement.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace skystep_test {

struct ProcessResult {
  int exitCode = -1;  // -1: killed or did not exit normally
  std::string out, err;
};

class SkystepProcess {
 public:
  // env: variables to set (an empty value unsets the variable).
  explicit SkystepProcess(std::vector<std::string> args, std::map<std::string, std::string> env = {},
                          int timeoutSeconds = 120)
      : timeoutMs_(timeoutSeconds * 1000) {
    char errPath[] = "/tmp/skystep-stderr-XXXXXX";
    const int errFd = mkstemp(errPath);
    if (errFd < 0) return;
    errPath_ = errPath;
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      for (const auto& [name, value] : env) value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
      dup2(toChild[0], STDIN_FILENO);
      dup2(fromChild[1], STDOUT_FILENO);
      dup2(errFd, STDERR_FILENO);
      for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], errFd}) close(fd);
      std::vector<char*> argv{const_cast<char*>(SKYSTEP_BINARY)};
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(SKYSTEP_BINARY, argv.data());
      _exit(127);
    }
    close(errFd);
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
  }
  SkystepProcess(const SkystepProcess&) = delete;
  SkystepProcess& operator=(const SkystepProcess&) = delete;
  ~SkystepProcess() {
    closeInput();
    if (out_ >= 0) close(out_);
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (!errPath_.empty()) unlink(errPath_.c_str());
  }
  bool started() const { return pid_ > 0; }

  void send(const std::string& line) {
    const std::string l = line + "\n";
    ASSERT_EQ(write(in_, l.data(), l.size()), static_cast<ssize_t>(l.size()));
  }
  void closeInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }
  // The next line of standard output; empty at its end or when none comes in time.
  std::string receive() {
    for (;;) {
      if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      if (!readMore()) return {};
    }
  }
  // Closes the input, reads the rest of the output and waits for the exit.
  ProcessResult finish() {
    closeInput();
    while (readMore()) {
    }
    ProcessResult r;
    r.out = std::exchange(buffer_, {});
    int status = 0;
    if (timedOut_) kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    reaped_ = true;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errPath_);
    std::stringstream text;
    text << err.rdbuf();
    r.err = text.str();
    return r;
  }

 private:
  bool readMore() {
    if (out_ < 0 || timedOut_) return false;
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs_) <= 0) {
      ADD_FAILURE() << "skystep wrote nothing for " << timeoutMs_ / 1000 << " s";
      timedOut_ = true;
      return false;
    }
    char chunk[8192];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  int timeoutMs_;
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  bool reaped_ = false, timedOut_ = false;
  std::string buffer_, errPath_;
};

// Runs skystep to its end with no input.
inline ProcessResult RunSkystep(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
  SkystepProcess p(std::move(args), std::move(env));
  EXPECT_TRUE(p.started());
  return p.finish();
}

}  // namespace skystep_test
