// The caches' readers against damage and forgery, seeded and bounded, so that the sanitizer
// builds try them on every run: mutated program cache files never pass the install's seal
// (so never reach a driver), and a mutated glyph cache either is refused or gives an atlas
// whose every glyph lies inside it. Also the glyph cache's own cases: a rectangle whose end
// wraps past INT_MAX, links and odd files at its names.
#include "engine/keyed_hash.h"
#include "gl/font_atlas.h"
#include "gl/program_cache_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

namespace fs = std::filesystem;
using namespace platform::gl;

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// One random damage: flipped bytes, a cut, bytes inserted or dropped, or a 32-bit field set
// to an extreme (lengths, counts and rectangles are 32-bit fields).
void Mutate(std::string& b, std::mt19937& rng) {
  auto at = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n ? n - 1 : 0)(rng); };
  switch (rng() % 5) {
    case 0:
      for (int i = 1 + static_cast<int>(rng() % 4); i > 0 && !b.empty(); --i) b[at(b.size())] ^= static_cast<char>(1 + rng() % 255);
      break;
    case 1: b.resize(at(b.size())); break;
    case 2: b.insert(at(b.size() + 1), std::string(1 + rng() % 8, static_cast<char>(rng()))); break;
    case 3:
      if (!b.empty()) b.erase(at(b.size()), 1 + rng() % 8);
      break;
    default: {
      const std::int32_t extremes[] = {INT_MAX, INT_MIN, -1, 0, 1, 0x7ffffff0, 16384, 1024};
      const std::int32_t v = extremes[rng() % std::size(extremes)];
      if (b.size() >= 4) std::memcpy(b.data() + at(b.size() - 3), &v, 4);
    }
  }
}

const engine::HashKey kKey{0x1234, 0x5678};
const std::string kDriver = "Vendor\nRenderer\n3.0";

ProgramBinaries SomeBinaries() {
  ProgramBinaries b;
  for (std::uint64_t k : {7u, 11u, 13u}) b[k] = {0x8741, std::vector<std::uint8_t>(200 + k, static_cast<std::uint8_t>(k))};
  return b;
}

TEST(ProgramCacheFileTest, OnlyThisInstallsFileOfThisDriverIsRead) {
  const std::string good = SerialiseProgramFile(kDriver, kKey, SomeBinaries());
  ProgramBinaries out;
  ASSERT_EQ(ParseProgramFile(good, kDriver, kKey, out), ProgramFileVerdict::Read);
  EXPECT_EQ(out.size(), 3u);
  EXPECT_EQ(out.at(11).bytes, SomeBinaries().at(11).bytes);
  const struct {
    const char* what;
    std::string bytes, driver;
    engine::HashKey key;
    ProgramFileVerdict verdict;
  } cases[] = {
      {"another install's", good, kDriver, {1, 2}, ProgramFileVerdict::Forged},
      {"another driver's", good, "Vendor\nRenderer\n3.1", kKey, ProgramFileVerdict::OtherDriver},
      {"empty", "", kDriver, kKey, ProgramFileVerdict::NotACache},
      {"an older version", "SKYPRG01" + good.substr(8), kDriver, kKey, ProgramFileVerdict::NotACache},
      {"sealed but empty of binaries, with a zero-length one",
       SerialiseProgramFile(kDriver, kKey, {{5, {0x8741, {}}}}), kDriver, kKey, ProgramFileVerdict::Damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ParseProgramFile(c.bytes, c.driver, c.key, out), c.verdict);
    EXPECT_TRUE(out.empty());
  }
}

TEST(ProgramCacheFileTest, NoMutationOfASealedFilePassesTheSeal) {
  const std::string good = SerialiseProgramFile(kDriver, kKey, SomeBinaries());
  std::mt19937 rng(24);
  int tried = 0;
  for (int i = 0; i < 4000; ++i) {
    std::string b = good;
    Mutate(b, rng);
    if (b == good) continue;
    ++tried;
    ProgramBinaries out;
    const ProgramFileVerdict v = ParseProgramFile(b, kDriver, kKey, out);
    ASSERT_TRUE(v == ProgramFileVerdict::Forged || v == ProgramFileVerdict::NotACache) << "mutation " << i;
    ASSERT_TRUE(out.empty());
  }
  EXPECT_GT(tried, 3000);
}

// Resealed after the damage, as a bug of this install's own writer could leave it: the
// layout checks alone stand between the bytes and the reader, and hold.
TEST(ProgramCacheFileTest, ResealedDamageIsReadWithinItsBounds) {
  const std::string good = SerialiseProgramFile(kDriver, kKey, SomeBinaries());
  std::mt19937 rng(2024);
  for (int i = 0; i < 4000; ++i) {
    std::string b = good.substr(0, good.size() - 8);
    Mutate(b, rng);
    const std::uint64_t tag = engine::KeyedHash(kKey, b.data(), b.size());
    b.append(reinterpret_cast<const char*>(&tag), sizeof tag);
    ProgramBinaries out;
    if (ParseProgramFile(b, kDriver, kKey, out) != ProgramFileVerdict::Read) {
      ASSERT_TRUE(out.empty());
      continue;
    }
    std::size_t total = 0;
    for (const auto& [k, bin] : out) {
      ASSERT_FALSE(bin.bytes.empty());
      total += bin.bytes.size();
    }
    ASSERT_LE(total, b.size());
  }
}

class GlyphCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = FindDefaultFont();
    if (font_.empty()) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    std::string error;
    ASSERT_TRUE(FontAtlas::Load(font_, error, dir_.path().string())) << error;
    good_ = Slurp(file());
    ASSERT_GT(good_.size(), 1000u);
  }
  std::string file() const { return dir_ / "glyph-atlas.bin"; }
  std::unique_ptr<FontAtlas> Load() {
    std::string error;
    auto atlas = FontAtlas::Load(font_, error, dir_.path().string());
    EXPECT_TRUE(atlas) << error;
    return atlas;
  }
  static bool AllInside(const FontAtlas& a) {
    for (const auto& [cp, g] : a.glyphs())
      if (g.x < 0 || g.y < 0 || g.w < 0 || g.h < 0 || static_cast<long long>(g.x) + g.w > a.width() ||
          static_cast<long long>(g.y) + g.h > a.height() || !std::isfinite(g.advance))
        return false;
    return a.pixels().size() == static_cast<std::size_t>(a.width()) * static_cast<std::size_t>(a.height());
  }

  skystep_test::TempDir dir_, outside_;
  std::string font_, good_;
};

// The first glyph's rectangle starts after the magic, key, size, metrics and count (44
// bytes) and its code point: x at 48, w at 56. x = INT_MAX, w = 1 wraps a plain x + w.
TEST_F(GlyphCacheTest, ARectangleThatWrapsPastTheLargestIntIsRefused) {
  const std::uint64_t key = FontAtlas::CacheKeyOf(good_);
  ASSERT_TRUE(FontAtlas::FromCacheBytes(good_, key));
  const struct {
    const char* what;
    std::int32_t x, w;
  } cases[] = {{"x wraps", INT_MAX, 1}, {"w wraps", 1, INT_MAX}, {"both large", 0x40000000, 0x40000000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string b = good_;
    std::memcpy(b.data() + 48, &c.x, 4);
    std::memcpy(b.data() + 56, &c.w, 4);
    EXPECT_FALSE(FontAtlas::FromCacheBytes(b, key));
  }
}

TEST_F(GlyphCacheTest, NoLinkAtItsNamesIsWrittenThrough) {
  const std::string victim = outside_ / "victim";
  Put(victim, "someone else's file");
  for (const std::string& name : {file(), file() + ".partial"}) {
    SCOPED_TRACE(name);
    fs::remove(file());
    fs::remove(file() + ".partial");
    fs::create_symlink(victim, name);
    auto atlas = Load();
    ASSERT_TRUE(atlas);
    EXPECT_EQ(Slurp(victim), "someone else's file");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
    EXPECT_EQ(Slurp(file()), good_);
  }
}

TEST_F(GlyphCacheTest, AnOddFileInItsPlaceIsIgnoredWithOneLineAndTheFontBakes) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* notice;
  } cases[] = {
      {"a folder", [](const std::string& f) { fs::create_directory(f); }, "a directory"},
      {"a FIFO", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, "a pipe"},
      {"a link to a device", [](const std::string& f) { fs::create_symlink("/dev/urandom", f); }, "a link"},
      {"huge",
       [](const std::string& f) {
         std::ofstream(f).close();
         fs::resize_file(f, std::uintmax_t{4} << 30);  // sparse
       },
       "over the"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file());
    c.make(file());
    const LoadedFont loaded = LoadFont(font_, dir_.path().string());
    ASSERT_TRUE(loaded.atlas) << loaded.error;
    EXPECT_NE(loaded.notice.find("ignored the glyph cache"), std::string::npos) << loaded.notice;
    EXPECT_NE(loaded.notice.find(c.notice), std::string::npos) << loaded.notice;
    EXPECT_GT(loaded.atlas->glyph(U'A').w, 0);
  }
}

TEST_F(GlyphCacheTest, AMutatedCacheIsRefusedOrStaysInsideItsAtlas) {
  const std::uint64_t key = FontAtlas::CacheKeyOf(good_);
  std::mt19937 rng(7);
  // The glyph table is where the bounds live: most damage goes there, some anywhere.
  const std::size_t table = 44 + 32 * 120;
  int refused = 0;
  for (int i = 0; i < 1500; ++i) {
    std::string head = good_.substr(0, table);
    Mutate(head, rng);
    const std::string b = i % 4 ? head + good_.substr(table) : [&] {
      std::string all = good_;
      Mutate(all, rng);
      return all;
    }();
    auto atlas = FontAtlas::FromCacheBytes(b, key);
    if (!atlas) {
      ++refused;
      continue;
    }
    ASSERT_TRUE(AllInside(*atlas)) << "mutation " << i;
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
