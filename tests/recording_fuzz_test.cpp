// The recording reader against damaged files, seeded and bounded so that the sanitizer builds
// run it every time: whatever a mutation does, the reader either refuses the file at a line
// it names or gives frames whose every value is one the engine can have been given.
#include "temp_dir.h"

#include <engine/recording.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <fstream>
#include <random>

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A recording of a few hundred frames with every kind of frame entry in it.
std::string GoodRecording(const std::string& path) {
  engine::RecordingHeader h;
  h.seed = 9;
  h.options = {{"ad-failure-rate", "0.25"}};
  h.settings.push_back({"HighScore", engine::Settings::Type::Int, 40, ""});
  std::string error;
  auto w = engine::RecordingWriter::Create(path, h, error);
  EXPECT_TRUE(w) << error;
  if (!w) return {};
  engine::InputFrame in;
  in.screenWidth = h.screenWidth;
  in.screenHeight = h.screenHeight;
  std::mt19937 rng(3);
  for (int f = 0; f < 300; ++f) {
    if (f % 50 == 7) w->Seeded(rng());
    if (f % 90 == 11) w->LoadAsked(1);
    if (f % 3 == 0) in.pointerPosition = {static_cast<float>(rng() % 1080), static_cast<float>(rng() % 1920)};
    if (f % 17 == 0) in.pointerHeld = !in.pointerHeld;
    if (f % 41 == 0) in.keysHeld[0] = !in.keysHeld[0];
    if (f == 150) in.screenWidth = 720;
    w->Frame(in, f % 5 ? 1.0f / 60.0f : 0.02f);
    if (f % 100 == 99) w->Hash(rng());
  }
  w->End(12345);
  w.reset();
  return Slurp(path);
}

void Mutate(std::string& t, std::mt19937& rng) {
  static const char* const kTokens[] = {"nan", "inf", "-inf", "-1", "1e30", "2147483648", "99999999999999999999",
                                        " ", "\n", "\\", "h 5 ", "end 1 ", "p", "s 0 0", "t", "+Escape", "-"};
  auto at = [&] { return std::uniform_int_distribution<std::size_t>(0, t.empty() ? 0 : t.size() - 1)(rng); };
  switch (rng() % 4) {
    case 0:
      if (!t.empty()) t[at()] = static_cast<char>(rng());
      break;
    case 1: t.insert(at(), kTokens[rng() % std::size(kTokens)]); break;
    case 2:
      if (!t.empty()) t.erase(at(), 1 + rng() % 12);
      break;
    default: {  // a number replaced by an extreme one
      const std::size_t from = t.find_first_of("0123456789", at());
      if (from == std::string::npos) break;
      const std::size_t to = t.find_first_not_of("0123456789.", from);
      t.replace(from, (to == std::string::npos ? t.size() : to) - from, kTokens[rng() % 7]);
    }
  }
}

TEST(RecordingFuzzTest, AMutatedRecordingIsRefusedAtALineOrReadsWithinRange) {
  skystep_test::TempDir dir;
  const std::string path = dir / "run.rec";
  const std::string good = GoodRecording(dir / "good.rec");
  ASSERT_GT(good.size(), 1000u);
  std::mt19937 rng(24);
  int refused = 0, read = 0, damagedFrames = 0;
  for (int i = 0; i < 5000; ++i) {
    std::string text = good;
    for (int m = 1 + static_cast<int>(rng() % 3); m > 0; --m) Mutate(text, rng);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(fmemopen(text.data(), text.size(), "r"), std::fclose);
    ASSERT_TRUE(stream || text.empty());
    if (!stream) continue;
    std::string error;
    auto reader = engine::RecordingReader::FromStream(stream.get(), path, error);
    if (!reader) {
      ++refused;
      ASSERT_NE(error.find(path), std::string::npos) << error;
      continue;
    }
    const auto& h = reader->header();
    ASSERT_GT(h.screenWidth, 0);
    ASSERT_GT(h.screenHeight, 0);
    ASSERT_TRUE(std::isfinite(h.frameTime) && h.frameTime > 0.0f);
    engine::RecordedFrame f;
    std::uint64_t frames = 0;
    while (reader->Next(f)) {
      ++frames;
      ASSERT_TRUE(f.frameTime >= 0.0f && f.frameTime <= engine::kMaxRecordedFrameTime) << "mutation " << i;
      ASSERT_TRUE(std::isfinite(f.input.pointerPosition.x) && std::isfinite(f.input.pointerPosition.y)) << "mutation " << i;
      ASSERT_GE(f.input.screenWidth, 1);
      ASSERT_LE(f.input.screenWidth, engine::kMaxRecordedScreenSide);
      reader->HashAfter(frames);
    }
    ASSERT_LE(frames, 301u);
    if (reader->error().empty()) {
      ++read;
      continue;
    }
    ++damagedFrames;
    ASSERT_NE(reader->error().find(path + ":"), std::string::npos) << reader->error();
  }
  EXPECT_GT(refused, 20);  // the mutations reach the header,
  EXPECT_GT(read, 20);     // leave some files whole,
  EXPECT_GT(damagedFrames, 20);  // and damage frame lines
}

}  // namespace
