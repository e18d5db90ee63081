// settings_writer DIR: the child of the settings kill trials. Opens the store in DIR and writes
// until killed: "counter" counts up from the stored value, with two more keys following it.
// Every 1024th round (a few tenths of a second) it also flushes, as going to the background
// does, which lets the writer thread sleep until the next write wakes it.
// Prints "open N" once the store is open (N: the stored counter), then "VALUE NANOSECONDS" after
// each round of writes, NANOSECONDS on the monotonic clock (the parent's steady_clock).
#include "engine/log.h"
#include "store/stored_settings.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: settings_writer DIR\n");
    return 2;
  }
  engine::Log log;
  log.setSink([](engine::LogLevel, const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  auto store = platform::store::OpenStoredSettings(argv[1], log);
  std::int32_t value = store->GetInt("counter");
  std::printf("open %d\n", value);
  std::fflush(stdout);
  for (;;) {
    ++value;
    store->SetInt("counter", value);
    store->SetString("counter text", std::to_string(value));
    store->SetInt("'; DROP TABLE settings; --", value);
    if (value % 1024 == 0) store->Flush();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%d %lld\n", value, static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
    // A round every 200 us, far faster than frames: the writer thread is nearly always in the
    // middle of a batch, so kills land mid-commit.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}
