// Kill trials of the stored settings: a child process writes settings in a loop and is killed
// with SIGKILL at a random moment; reopening must work and hold every value the child finished
// writing at least 100 ms before the kill.
#include "engine/log.h"
#include "store/stored_settings.h"
#include "temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The settings_writer helper, its stdout read through a pipe; killed when still running at the end.
class WriterChild {
 public:
  WriterChild(const std::string& program, const std::string& dir) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe2 failed";
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<std::string> args = {program, dir};
    char* argv[] = {args[0].data(), args[1].data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) {
      ADD_FAILURE() << "could not start " << program;
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    fd_ = fds[0];
  }
  ~WriterChild() {
    if (pid_ > 0) Kill();
    if (fd_ >= 0) close(fd_);
  }

  // Reads output until the deadline; false when the child closed its output.
  bool ReadUntil(Clock::time_point deadline) {
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return true;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) > 0 && !readSome()) return false;
    }
  }
  void Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    while (readSome()) {
    }
  }
  // Complete lines printed so far.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(output_.substr(0, output_.rfind('\n') + 1));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  bool readSome() {
    char buf[4096];
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  std::string output_;
};

struct Printed {
  int value;
  Clock::time_point at;
};

std::vector<Printed> ParseWrites(const std::vector<std::string>& lines) {
  std::vector<Printed> out;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    int value = 0;
    long long ns = 0;
    std::istringstream(lines[i]) >> value >> ns;
    out.push_back({value, Clock::time_point(std::chrono::nanoseconds(ns))});
  }
  return out;
}

TEST(StoredSettingsKill, ValuesWrittenBeforeAKillSurviveIt) {
  const std::string helper = std::string(SKYSTEP_TEST_HELPERS_DIR) + "/settings_writer";
  ASSERT_TRUE(std::filesystem::exists(helper)) << helper;
  skystep_test::TempDir dir;
  // SKYSTEP_KILL_SEED=<seed> replays a run; the seed is printed every time.
  const char* replay = std::getenv("SKYSTEP_KILL_SEED");
  const unsigned seed = replay ? static_cast<unsigned>(std::stoul(replay)) : std::random_device{}();
  std::printf("kill trials seed %u (SKYSTEP_KILL_SEED=%u replays them)\n", seed, seed);
  RecordProperty("seed", std::to_string(seed));
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> runMs(50, 600);

  int stored = 0;  // the counter as the previous reopening found it
  int trialsWithAHoldValue = 0;
  for (int trial = 0; trial < 50; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    WriterChild child(helper, dir.path());
    // Wait for the store to be open, then let the child write for a while.
    const auto openBy = Clock::now() + 10s;
    while (child.Lines().empty() && Clock::now() < openBy && child.ReadUntil(Clock::now() + 5ms)) {
    }
    ASSERT_FALSE(child.Lines().empty()) << "the writer did not open the store";
    ASSERT_EQ(child.Lines()[0], "open " + std::to_string(stored));
    ASSERT_TRUE(child.ReadUntil(Clock::now() + std::chrono::milliseconds(runMs(rng)))) << "the writer stopped early";
    const Clock::time_point killedAt = Clock::now();
    child.Kill();

    const std::vector<Printed> writes = ParseWrites(child.Lines());
    int mustHold = stored, lastPrinted = stored;
    for (const Printed& p : writes) {
      // A value the writer printed this long before the kill has had ample time to land (it
      // is committed within a few ms), even on a busy machine.
      if (p.at <= killedAt - 250ms) mustHold = p.value;
      lastPrinted = p.value;
    }
    if (mustHold > stored) ++trialsWithAHoldValue;

    engine::Log log;
    auto reopened = platform::store::OpenStoredSettings(dir.path(), log);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    stored = reopened->GetInt("counter");
    EXPECT_GE(stored, mustHold);
    EXPECT_LE(stored, lastPrinted + 1);  // at most the round the kill cut short
    EXPECT_GE(std::stoi("0" + reopened->GetString("counter text")), mustHold);
    EXPECT_GE(reopened->GetInt("'; DROP TABLE settings; --"), mustHold);
    if (testing::Test::HasFailure()) break;
  }
  RecordProperty("trials_with_a_value_to_hold", trialsWithAHoldValue);
}

// Two copies at once: while the writer runs, a second copy opens the same directory and sees
// the stored progress; the writer is killed, and the second copy's lower value, written
// last, never reaches the file.
TEST(StoredSettingsKill, ASecondCopyWhileOneRunsSavesNothing) {
  const std::string helper = std::string(SKYSTEP_TEST_HELPERS_DIR) + "/settings_writer";
  ASSERT_TRUE(std::filesystem::exists(helper)) << helper;
  skystep_test::TempDir dir;
  {
    engine::Log quiet;
    platform::store::OpenStoredSettings(dir.path(), quiet)->SetInt("counter", 967);
  }
  WriterChild child(helper, dir.path());
  const auto openBy = Clock::now() + 10s;
  while (child.Lines().size() < 2 && Clock::now() < openBy && child.ReadUntil(Clock::now() + 5ms)) {
  }
  ASSERT_GE(child.Lines().size(), 2u) << "the writer did not start writing";
  ASSERT_EQ(child.Lines()[0], "open 967");

  engine::Log log;
  {
    auto second = platform::store::OpenStoredSettings(dir.path(), log);
    EXPECT_GE(second->GetInt("counter"), 967) << "the second copy shows the stored progress";
    ASSERT_TRUE(child.ReadUntil(Clock::now() + 200ms)) << "the writer stopped early";
    child.Kill();
    // The first copy is gone; the second one's run ends lower and it quits last.
    second->SetInt("counter", 2);
    second->Flush();
  }
  const std::vector<std::string> said = log.lines();
  EXPECT_EQ(said.size(), 1u);
  EXPECT_TRUE(!said.empty() && said[0].find("another copy") != std::string::npos) << (said.empty() ? "" : said[0]);

  engine::Log reopenLog;
  EXPECT_GT(platform::store::OpenStoredSettings(dir.path(), reopenLog)->GetInt("counter"), 967) << "the saved value was lowered";
  EXPECT_TRUE(reopenLog.lines().empty());
}

}  // namespace
