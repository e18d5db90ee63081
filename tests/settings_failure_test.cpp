// The stored settings when the disk, the directory or another copy of the game gets in the
// way: a healthy file is never moved aside, the stored progress is always shown, nothing is
// lowered, and each case says so in one log line.
#include "engine/log.h"
#include "store/stored_settings.h"
#include "full_disk_vfs.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using skystep_test::FullDiskVfs;
using skystep_test::TempDir;

struct RecordedLog {
  RecordedLog() {
    log.setSink([this](LogLevel level, const std::string& line) { lines.push_back({level, line}); });
  }
  Log log;
  std::vector<std::pair<LogLevel, std::string>> lines;
};

// A store of a player with progress, closed cleanly.
void MakeProgress(const fs::path& dir) {
  Log quiet;
  auto s = platform::store::OpenStoredSettings(dir, quiet);
  s->SetInt("HighScore", 967);
  s->SetInt("Gems", 300);
  s->SetString("Sound", "On");
}

int CorruptCopies(const fs::path& dir) {
  int n = 0;
  for (const auto& item : fs::directory_iterator(dir))
    if (item.path().filename().string().find(".corrupt") != std::string::npos) ++n;
  return n;
}

int StoredInt(const fs::path& dir, const std::string& key) {
  Log quiet;
  return platform::store::OpenStoredSettings(dir, quiet)->GetInt(key);
}

TEST(StoredSettingsFullDisk, AFullDiskAtLaunchKeepsTheFileAndItsValues) {
  TempDir dir;
  MakeProgress(dir.path());
  FullDiskVfs disk;
  disk.setFull(true);
  for (int launch = 1; launch <= 2; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch) + " on the full disk");
    RecordedLog log;
    {
      auto s = platform::store::OpenStoredSettings(dir.path(), log.log);
      EXPECT_EQ(s->GetInt("HighScore"), 967) << "the stored best score is shown";
      EXPECT_EQ(s->GetInt("Gems"), 300);
      s->SetInt("Gems", 301);
      s->Flush();
      EXPECT_EQ(s->GetInt("Gems"), 301);
    }
    // Said once at the first failed save, not once per save; and at exit, what was not saved.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].first, LogLevel::Error);
    EXPECT_EQ(log.lines[1].first, LogLevel::Error);
    EXPECT_NE(log.lines[1].second.find("not saved at exit"), std::string::npos) << log.lines[1].second;
    EXPECT_NE(log.lines[1].second.find("Gems 301"), std::string::npos) << log.lines[1].second;
    EXPECT_EQ(CorruptCopies(dir.path()), 0) << "a healthy file is not moved aside";
  }
  disk.setFull(false);
  EXPECT_EQ(StoredInt(dir.path(), "HighScore"), 967);
}

TEST(StoredSettingsFullDisk, SavingResumesOnceThereIsRoomAgain) {
  TempDir dir;
  MakeProgress(dir.path());
  FullDiskVfs disk;
  disk.setFull(true);
  RecordedLog log;
  {
    auto s = platform::store::OpenStoredSettings(dir.path(), log.log);
    s->SetInt("HighScore", 968);
    s->Flush();  // fails: the value stays queued
    disk.setFull(false);
    // Tried again on its own, with no further write and no close, while the game runs on.
    int stored = 0;
    for (auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         stored != 968 && std::chrono::steady_clock::now() < giveUp;
         std::this_thread::sleep_for(std::chrono::milliseconds(20)))
      stored = StoredInt(dir.path(), "HighScore");
    EXPECT_EQ(stored, 968) << "the failed write was never tried again";
    s->SetInt("Gems", 305);
  }  // closing writes what is still queued
  EXPECT_EQ(StoredInt(dir.path(), "HighScore"), 968);
  EXPECT_EQ(StoredInt(dir.path(), "Gems"), 305);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].first, LogLevel::Error);
  EXPECT_EQ(log.lines[1].first, LogLevel::Info) << log.lines[1].second;
  EXPECT_NE(log.lines[1].second.find("works again"), std::string::npos);
}

TEST(StoredSettingsFullDisk, ANewStoreOnAFullDiskStartsEmptyAndSaysSoAndWhatWasNotSaved) {
  TempDir dir;
  FullDiskVfs disk;
  disk.setFull(true);
  RecordedLog log;
  {
    auto s = platform::store::OpenStoredSettings(dir.path(), log.log);
    s->SetInt("Gems", 3);
    s->SetString("Skin", "Ball 2");
    EXPECT_EQ(s->GetInt("Gems"), 3);
  }
  ASSERT_EQ(log.lines.size(), 2u) << "at launch, and at exit what was not saved";
  EXPECT_NE(log.lines[1].second.find("not saved at exit"), std::string::npos) << log.lines[1].second;
  EXPECT_NE(log.lines[1].second.find("Gems 3, Skin \"Ball 2\""), std::string::npos) << log.lines[1].second;
  EXPECT_EQ(CorruptCopies(dir.path()), 0);
}

// ---------------------------------------------------------------- two copies

TEST(StoredSettingsTwoCopies, TheSecondCopyShowsTheProgressAndSavesNothing) {
  TempDir dir;
  MakeProgress(dir.path());
  RecordedLog firstLog, secondLog;
  auto first = platform::store::OpenStoredSettings(dir.path(), firstLog.log);
  {
    auto second = platform::store::OpenStoredSettings(dir.path(), secondLog.log);
    EXPECT_EQ(second->GetInt("HighScore"), 967);
    // The second copy's own run: a lower best score and a spent balance, held in memory.
    second->SetInt("HighScore", 2);
    second->SetInt("Gems", 100);
    EXPECT_EQ(second->GetInt("HighScore"), 2);
    first->SetInt("Gems", 310);
    first->Flush();
  }
  first.reset();
  EXPECT_TRUE(firstLog.lines.empty());
  ASSERT_EQ(secondLog.lines.size(), 1u);
  EXPECT_NE(secondLog.lines[0].second.find("another copy"), std::string::npos) << secondLog.lines[0].second;
  EXPECT_EQ(StoredInt(dir.path(), "HighScore"), 967) << "the best score was lowered";
  EXPECT_EQ(StoredInt(dir.path(), "Gems"), 310) << "the first copy's save was lost";

  RecordedLog laterLog;  // the first copy gone, the next launch saves again
  {
    auto later = platform::store::OpenStoredSettings(dir.path(), laterLog.log);
    later->SetInt("HighScore", 970);
  }
  EXPECT_TRUE(laterLog.lines.empty());
  EXPECT_EQ(StoredInt(dir.path(), "HighScore"), 970);
}

// ---------------------------------------------------------------- a read-only folder

// Runs body in a child process that may not write to the directory: as root, which writes
// anywhere, the child drops to the unprivileged "nobody". Returns the child's exit status.
int AsUnprivileged(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

struct ReadOnlyFolder {
  const char* name;
  bool keepLogFiles;  // the store's -wal and -shm are there too, as a killed copy leaves them
};

TEST(StoredSettingsReadOnlyFolder, TheStoredProgressIsShownAndNothingIsWritten) {
  for (const ReadOnlyFolder& c : {ReadOnlyFolder{"closed cleanly", false}, ReadOnlyFolder{"left by a kill", true}}) {
    SCOPED_TRACE(c.name);
    TempDir root;
    const fs::path dir = root.path() / "skystep";
    fs::create_directory(dir);
    if (c.keepLogFiles) {
      // The files as they stand while a copy runs: the values are in the -wal file only.
      Log quiet;
      auto s = platform::store::OpenStoredSettings(root.path() / "live", quiet);
      s->SetInt("HighScore", 967);
      s->SetInt("Gems", 300);
      s->Flush();
      for (const char* f : {"settings.db", "settings.db-wal", "settings.db-shm"})
        fs::copy_file(root.path() / "live" / f, dir / f);
    } else {
      MakeProgress(dir);
    }
    fs::permissions(root.path(), fs::perms(0755));
    for (const auto& item : fs::directory_iterator(dir)) fs::permissions(item.path(), fs::perms(0644));
    fs::permissions(dir, fs::perms(0555));
    std::vector<std::string> before;
    for (const auto& item : fs::directory_iterator(dir)) before.push_back(item.path().filename().string());

    // Exit status: 0 when the child saw the stored values and one log line; else which check failed.
    const int status = AsUnprivileged([&] {
      RecordedLog log;
      auto s = platform::store::OpenStoredSettings(dir, log.log);
      if (s->GetInt("HighScore") != 967) return 1;
      if (s->GetInt("Gems") != 300) return 2;
      s->SetInt("HighScore", 968);
      s->Flush();
      if (s->GetInt("HighScore") != 968) return 3;
      if (log.lines.size() != 1) return 4;
      return 0;
    });
    EXPECT_EQ(status, 0);
    std::vector<std::string> after;
    for (const auto& item : fs::directory_iterator(dir)) after.push_back(item.path().filename().string());
    EXPECT_EQ(after.size(), before.size()) << "a file was added to the read-only folder";
    fs::permissions(dir, fs::perms(0755));
    EXPECT_EQ(StoredInt(dir, "HighScore"), 967);
  }
}

}  // namespace

// ---------------------------------------------------------------- a small disk

namespace {

std::uintmax_t LogSize(const fs::path& dir) {
  std::error_code ec;
  const auto size = fs::file_size(dir / "settings.db-wal", ec);
  return ec ? 0 : size;
}

constexpr std::uintmax_t kLogBound = 320 * 1024;  // the checkpoint's 32 pages and the kept 128 KiB, with room

}  // namespace

// Every save is a commit to the write-ahead log. Left alone the log grows to 1000 pages (4 MiB,
// for a store of 8 KiB) and stays that size, which fills a small data disk; it must stay
// within a bound however many saves a long run makes.
TEST(StoredSettingsSmallDisk, TheLogStaysSmallOverThousandsOfSaves) {
  TempDir dir;
  Log quiet;
  auto s = platform::store::OpenStoredSettings(dir.path(), quiet);
  std::uintmax_t largest = 0;
  for (int i = 0; i < 3000; ++i) {
    s->SetInt("HighScore", i);
    s->SetInt("Gems", 2 * i);
    s->Flush();  // one commit each, as saves spread over a run are
    largest = std::max(largest, LogSize(dir.path()));
  }
  EXPECT_LE(largest, kLogBound);
  EXPECT_GT(largest, 0u) << "the store is in WAL mode";
  s.reset();
  EXPECT_EQ(StoredInt(dir.path(), "Gems"), 5998);
}

// A log left large by a copy that was killed (or by an older build) keeps a small disk full
// for every later launch unless the next launch starts it over: its first save reuses the
// log from the start and cuts it back.
TEST(StoredSettingsSmallDisk, ALargeLogLeftByAKilledCopyIsCutBackAtTheFirstSave) {
  TempDir dir;
  MakeProgress(dir.path());
  const pid_t child = fork();
  if (child == 0) {  // a writer that lets its log grow, killed before it closes
    sqlite3* db = nullptr;
    sqlite3_open((dir.path() / "settings.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    for (int i = 0; i < 400; ++i) {
      const std::string sql = "UPDATE settings SET int_value = " + std::to_string(1000 + i) + " WHERE key = 'Gems'";
      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    _exit(0);  // no close: the log stays as it is
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_GT(LogSize(dir.path()), 1024u * 1024u) << "the killed copy left a large log";
  RecordedLog log;
  auto s = platform::store::OpenStoredSettings(dir.path(), log.log);
  EXPECT_EQ(s->GetInt("Gems"), 1399) << "what the log held is kept";
  s->SetInt("HighScore", 1000);
  s->Flush();
  EXPECT_LE(LogSize(dir.path()), kLogBound);
  s.reset();
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(StoredInt(dir.path(), "HighScore"), 1000);
  EXPECT_EQ(StoredInt(dir.path(), "Gems"), 1399);
}

// ---------------------------------------------------------------- a lock file that cannot be had

// A lock file that cannot be made or opened stopped every copy from saving, at every launch.
// The lock is on the directory too: one copy saves, a second still finds it taken, and no
// link at the lock file's name is followed to make a file elsewhere.
TEST(StoredSettingsLockFile, ALockFileThatCannotBeOpenedStillLetsOneCopySave) {
  const struct {
    const char* what;
    std::function<void(const fs::path& dir, const fs::path& outside)> make;
  } cases[] = {
      {"a folder", [](const fs::path& d, const fs::path&) { fs::create_directory(d / "settings.lock"); }},
      {"a dangling link", [](const fs::path& d, const fs::path& o) { fs::create_symlink(o / "made-through-link", d / "settings.lock"); }},
      {"a link to a file elsewhere",
       [](const fs::path& d, const fs::path& o) {
         std::ofstream(o / "made-through-link").close();
         fs::create_symlink(o / "made-through-link", d / "settings.lock");
       }},
      {"a file no one may open",
       [](const fs::path& d, const fs::path&) {
         std::ofstream(d / "settings.lock").close();
         fs::permissions(d / "settings.lock", fs::perms::none);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir, outside;
    MakeProgress(dir.path());
    fs::remove(dir.path() / "settings.lock");
    c.make(dir.path(), outside.path());
    // The unprivileged user of a folder that is theirs, with the lock file as it is.
    fs::permissions(dir.path(), fs::perms::all);
    for (const char* f : {"settings.db", "settings.db-wal", "settings.db-shm"})
      if (fs::exists(dir.path() / f)) fs::permissions(dir.path() / f, fs::perms::all);
    const int status = AsUnprivileged([&] {
      RecordedLog firstLog, secondLog;
      auto first = platform::store::OpenStoredSettings(dir.path(), firstLog.log);
      first->SetInt("HighScore", 990);
      first->Flush();
      auto second = platform::store::OpenStoredSettings(dir.path(), secondLog.log);
      const bool secondRefused = secondLog.lines.size() == 1 && secondLog.lines[0].second.find("another copy") != std::string::npos;
      second.reset();
      first.reset();
      if (!firstLog.lines.empty()) return 1;  // the first copy said it would not save
      if (!secondRefused) return 2;
      return StoredInt(dir.path(), "HighScore") == 990 ? 0 : 3;
    });
    EXPECT_EQ(status, 0) << "1: the first copy saves nothing, 2: a second copy was let in, 3: not saved";
    if (std::string(c.what) == "a dangling link") {
      EXPECT_FALSE(fs::exists(outside.path() / "made-through-link")) << "made through the link";
    }
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir.path() / "settings.lock"))) << "the lock file is left as it was";
  }
}

// ---------------------------------------------------------------- a long path

// SQLite opens no database whose journal's path ("settings.db-journal") is past 512 bytes: a
// data directory that deep is refused at launch in a line that says so, and one just short of
// it saves.
TEST(StoredSettingsLongPath, ADataDirectoryPastTheStoresPathLimitIsRefusedPlainly) {
  TempDir dir;
  const auto deep = [&](std::size_t total) {  // a directory whose store's path is total bytes long
    const std::size_t base = fs::absolute(dir.path()).string().size() + std::strlen("/settings.db");
    fs::path p = fs::absolute(dir.path());
    std::size_t left = total - base;
    while (left > 0) {
      const std::size_t part = std::min<std::size_t>(left - 1, 200);
      p /= std::string(part, 'd');
      left -= part + 1;
    }
    return p;
  };
  const struct {
    std::size_t length;
    bool saves;
  } cases[] = {{504, true}, {505, false}, {600, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const fs::path data = deep(c.length);
    ASSERT_EQ((data / "settings.db").string().size(), c.length);
    RecordedLog log;
    {
      auto s = platform::store::OpenStoredSettings(data, log.log);
      s->SetInt("HighScore", 5);
      EXPECT_EQ(s->GetInt("HighScore"), 5);
    }
    if (c.saves) {
      EXPECT_TRUE(log.lines.empty()) << log.lines.front().second;
      EXPECT_EQ(StoredInt(data, "HighScore"), 5);
    } else {
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_NE(log.lines[0].second.find("is too long for the store"), std::string::npos) << log.lines[0].second;
    }
  }
}
