// Reading and writing files that anyone could have put in the data folder: only a regular
// file that is no link, of a size the reader expects, is read, without waiting on a FIFO; a
// file is written under a new exclusive name and renamed, so a link planted at either name
// is never written through. And the install's key and its keyed hash.
#include "engine/data_file.h"
#include "engine/keyed_hash.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;
using namespace engine;

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(DataFileTest, OnlyARegularFileOfASaneSizeIsRead) {
  skystep_test::TempDir dir;
  const std::string target = dir / "target", file = dir / "file";
  Put(target, "kept elsewhere");
  const struct {
    const char* what;
    std::function<void()> make;
    const char* problem;  // empty: read; "-": missing, no problem told
  } cases[] = {
      {"a regular file", [&] { Put(file, "0123456789"); }, ""},
      {"missing", [] {}, "-"},
      {"a folder", [&] { fs::create_directory(file); }, "a directory, not a file"},
      {"a FIFO nobody writes", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, "a pipe, not a file"},
      {"a link to a regular file", [&] { fs::create_symlink(target, file); }, "a link, not a file"},
      {"a link to a device", [&] { fs::create_symlink("/dev/zero", file); }, "a link, not a file"},
      {"a dangling link", [&] { fs::create_symlink(dir / "none", file); }, "a link, not a file"},
      {"larger than allowed", [&] { Put(file, std::string(17, 'x')); }, "17 bytes, over the 16 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file);
    c.make();
    std::string problem = "stale";
    const auto bytes = ReadDataFile(file, 16, problem);
    if (std::string(c.problem).empty()) {
      ASSERT_TRUE(bytes);
      EXPECT_EQ(*bytes, "0123456789");
      EXPECT_EQ(problem, "");
    } else if (std::string(c.problem) == "-") {
      EXPECT_FALSE(bytes);
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_FALSE(bytes);
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
  }
  // Devices are refused as what they are when named directly (not through a link).
  std::string problem;
  EXPECT_FALSE(ReadDataFile("/dev/zero", 16, problem));
  EXPECT_EQ(problem, "a device, not a file");
}

TEST(DataFileTest, AWriteNeverFollowsALinkAndLeavesNoPartialFile) {
  skystep_test::TempDir dir, outside;
  const std::string victim = outside / "victim", file = dir / "cache.bin";
  Put(victim, "not the game's");
  // A link at the final name, and links at every name an older build wrote its partial under.
  fs::create_symlink(victim, file);
  fs::create_symlink(victim, file + ".partial");
  fs::create_symlink(victim, file + ".partial-XXXXXX");
  std::string problem;
  ASSERT_TRUE(WriteDataFile(file, "the game's bytes", problem)) << problem;
  EXPECT_EQ(Slurp(victim), "not the game's");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
  EXPECT_EQ(Slurp(file), "the game's bytes");
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) files += fs::is_regular_file(fs::symlink_status(e.path()));
  EXPECT_EQ(files, 1) << "no partial file is left behind";

}

// The published SipHash-2-4 vectors: key 00..0f, messages 00..n-1.
TEST(KeyedHashTest, MatchesTheKnownVectors) {
  const HashKey key{0x0706050403020100ull, 0x0f0e0d0c0b0a0908ull};
  std::string message;
  for (int i = 0; i < 15; ++i) message += static_cast<char>(i);
  EXPECT_EQ(KeyedHash(key, message.data(), 0), 0x726fdb47dd0e0e31ull);
  EXPECT_EQ(KeyedHash(key, message.data(), 1), 0x74f839c593dc67fdull);
  EXPECT_EQ(KeyedHash(key, message.data(), 8), 0x93f5f5799a932462ull);
  EXPECT_EQ(KeyedHash(key, message.data(), 15), 0xa129ca6149be45e5ull);
}

TEST(KeyedHashTest, TheInstallKeyIsMadeOnceKeptPrivateAndRemadeWhenCutShort) {
  skystep_test::TempDir dir;
  const std::string file = dir / "cache.key";
  std::string problem;
  const HashKey first = InstallKey(file, problem);
  ASSERT_EQ(problem, "");
  EXPECT_NE(first, (HashKey{0, 0}));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(InstallKey(file, problem), first);
  EXPECT_NE(InstallKey(dir / "other.key", problem), first) << "each install draws its own";

  fs::resize_file(file, 3);  // a write cut short
  const HashKey remade = InstallKey(file, problem);
  EXPECT_EQ(problem, "");
  EXPECT_NE(remade, first);
  EXPECT_EQ(InstallKey(file, problem), remade);

  fs::remove(file);
  fs::create_symlink("/dev/zero", file);  // never read through, never replaced: no key, said why
  EXPECT_EQ(InstallKey(file, problem), (HashKey{0, 0}));
  EXPECT_NE(problem.find("a link"), std::string::npos) << problem;
}

}  // namespace
