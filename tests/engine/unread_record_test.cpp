// What the engine keeps for a reader: the log's lines and the sound plays stay until taken,
// and no more than a fixed number of the newest when nobody takes them.
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Writes n entries numbered from first into whichever record the case stands for.
struct Record {
  const char* name;
  std::size_t capacity;
  std::function<void(int)> write;
  std::function<std::vector<int>()> kept;   // numbers of the entries not taken yet
  std::function<std::vector<int>()> take;   // numbers taken
  std::function<std::uint64_t()> total;
};

TEST(UnreadRecordTest, EntriesStayUntilTakenAndNoMoreThanTheNewestWhenNobodyReads) {
  engine::Log log;
  engine::Audio audio;
  const auto numbers = [](const auto& items, auto number) {
    std::vector<int> out;
    for (const auto& i : items) out.push_back(number(i));
    return out;
  };
  const auto lineNumber = [](const std::string& s) { return std::stoi(s); };
  const auto playNumber = [](const engine::PlayRecord& p) { return static_cast<int>(p.frame); };
  const std::vector<Record> records = {
      {"log lines", engine::Log::kKeptLines, [&](int n) { log.info(std::to_string(n)); },
       [&] { return numbers(log.lines(), lineNumber); }, [&] { return numbers(log.takeNew(), lineNumber); },
       [&] { return log.lineCount(); }},
      {"sound plays", engine::Audio::kKeptPlays,
       [&](int n) {
         const engine::AudioClip clip("BallHitStairs", 44100, {});
         audio.Play(nullptr, clip, false, 1.0f, static_cast<std::uint64_t>(n));
       },
       [&] { return numbers(audio.plays(), playNumber); }, [&] { return numbers(audio.takeNew(), playNumber); },
       [&] { return audio.playCount(); }},
  };
  for (const Record& r : records) {
    SCOPED_TRACE(r.name);
    for (int n = 0; n < 3; ++n) r.write(n);
    EXPECT_EQ(r.take(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(r.kept().empty()) << "taken entries are forgotten";
    EXPECT_TRUE(r.take().empty());

    // Nobody reads: 10 times the capacity written, the newest capacity kept.
    const int many = static_cast<int>(10 * r.capacity);
    for (int n = 3; n < 3 + many; ++n) r.write(n);
    const std::vector<int> kept = r.kept();
    ASSERT_EQ(kept.size(), r.capacity);
    EXPECT_EQ(kept.front(), 3 + many - static_cast<int>(r.capacity));
    EXPECT_EQ(kept.back(), 2 + many);
    EXPECT_EQ(r.total(), static_cast<std::uint64_t>(3 + many)) << "the count goes on past the capacity";
    EXPECT_EQ(r.take(), kept);
  }
}

}  // namespace
