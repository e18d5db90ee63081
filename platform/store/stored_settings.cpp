#include "store/stored_settings.h"

#include "engine/log.h"
#include "settings_database.h"
#include "settings_write_queue.h"
#include "store_lock.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform::store {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxStorePath = 512;  // SQLite's limit on a full path on this system

// Answers from memory; every write also goes to the writer thread. Holds the data
// directory's lock for as long as it lives.
class StoredSettings final : public engine::Settings {
 public:
  StoredSettings(StoreLock lock, SettingsDatabase db, std::vector<Entry> entries, engine::Log& log, bool failing = false)
      : lock_(std::move(lock)), queue_(std::move(db), log, failing) {
    memory_.Load(std::move(entries));
  }

  bool HasKey(const std::string& key) const override { return memory_.HasKey(key); }
  std::int32_t GetInt(const std::string& key) const override { return memory_.GetInt(key); }
  std::string GetString(const std::string& key) const override { return memory_.GetString(key); }
  std::vector<Entry> Entries() const override { return memory_.Entries(); }

  void SetInt(const std::string& key, std::int32_t value) override {
    memory_.SetInt(key, value);
    queue_.PutInt(key, value);
  }
  void SetString(const std::string& key, const std::string& value) override {
    memory_.SetString(key, value);
    queue_.PutString(key, value);
  }
  void Flush() override { queue_.Flush(); }

 private:
  StoreLock lock_;  // released last, once the queue has written everything
  engine::MemorySettings memory_;
  SettingsWriteQueue queue_;  // destroyed first: flushes and joins its thread
};

std::unique_ptr<engine::Settings> inMemory(std::vector<engine::Settings::Entry> entries, engine::Log& log, const std::string& why) {
  log.error("settings: " + why + "; settings are kept in memory only and will not be saved");
  auto settings = std::make_unique<engine::MemorySettings>();
  settings->Load(std::move(entries));
  return settings;
}

std::string valuesRead(std::size_t n) { return n == 1 ? "the 1 stored value" : "the " + std::to_string(n) + " stored values"; }

// The file may be read but not written by this copy: the game shows the stored progress and
// saves nothing, so it can never lower what another copy saves.
std::unique_ptr<engine::Settings> readOnlyCopy(const std::string& path, engine::Log& log, const std::string& why) {
  std::vector<engine::Settings::Entry> entries;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec))) {
    try {
      entries = SettingsDatabase::Read(path);
    } catch (const sqlite::Error& e) {
      return inMemory({}, log, why + ", and " + path + " could not be read (" + e.what() + "); it is left as it is");
    }
  }
  log.error("settings: " + why + "; the game runs on " + valuesRead(entries.size()) + " of " + path +
            " and saves nothing until it is started again");
  auto settings = std::make_unique<engine::MemorySettings>();
  settings->Load(std::move(entries));
  return settings;
}

enum class Directory { Writable, ReadOnly, Unusable };

// Whether dataDir exists (made here when missing) and this process may create files in it;
// problem says why not.
Directory examineDirectory(const std::string& dir, std::string& problem) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    problem = "cannot create the data directory " + dir + " (" + ec.message() + ")";
    return Directory::Unusable;
  }
  if (!fs::is_directory(dir, ec)) {
    problem = "the data directory " + dir + " is not a directory";
    return Directory::Unusable;
  }
  if (access(dir.c_str(), W_OK | X_OK) != 0) {
    problem = "cannot write to the data directory " + dir + " (" + std::strerror(errno) + ")";
    return access(dir.c_str(), R_OK | X_OK) == 0 ? Directory::ReadOnly : Directory::Unusable;
  }
  return Directory::Writable;
}

// Only these prove the file is not a sound settings database; every other failure (a full
// disk, an I/O error, a permission) leaves the file where it is.
bool provenBad(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

// The file at path is not a settings database: keep it under another name and start a new one.
std::unique_ptr<engine::Settings> replaceBadFile(StoreLock lock, const std::string& path, const std::string& why, engine::Log& log) {
  const std::string bad = path + " could not be read (" + why + ")";
  std::string aside;
  try {
    aside = MoveAside(path);
  } catch (const fs::filesystem_error& e) {
    return inMemory({}, log, bad + " and could not be moved aside (" + e.code().message() + ")");
  }
  try {
    std::vector<engine::Settings::Entry> none;
    SettingsDatabase db = SettingsDatabase::Open(path, none);
    if (db.readOnly()) return inMemory({}, log, bad + ", was kept as " + aside + ", and the new file is read-only");
    log.error("settings: " + bad + "; kept it as " + aside + " and started again from defaults");
    return std::make_unique<StoredSettings>(std::move(lock), std::move(db), std::move(none), log);
  } catch (const sqlite::Error& e) {
    return inMemory({}, log, bad + ", was kept as " + aside + ", and a new file could not be made (" + e.what() + ")");
  }
}

// The file could not be opened for writing, for a reason that says nothing against the file
// (a full disk, an I/O error): it stays where it is. With its values read, the game runs on
// them and saving is tried again with each write; unread, nothing may overwrite what it holds.
std::unique_ptr<engine::Settings> openLater(StoreLock lock, const std::string& path, const std::string& why, engine::Log& log) {
  std::vector<engine::Settings::Entry> entries;
  try {
    entries = SettingsDatabase::Read(path);
  } catch (const sqlite::Error& e) {
    return inMemory({}, log, "cannot open " + path + " (" + why + ") nor read it (" + e.what() + "); it is left as it is");
  }
  log.error("settings: cannot open " + path + " for writing (" + why + "); the game runs on " + valuesRead(entries.size()) +
            " read from it and tries to save again with each change");
  return std::make_unique<StoredSettings>(std::move(lock), SettingsDatabase::Deferred(path), std::move(entries), log, true);
}

}  // namespace

std::unique_ptr<engine::Settings> OpenStoredSettings(const std::string& dataDir, engine::Log& log) {
  const std::string path = (fs::path(dataDir) / "settings.db").string();
  std::string problem;
  std::error_code ec;
  // SQLite opens no database whose journal's full path is past kMaxStorePath bytes; said
  // plainly here rather than as "unable to open database file".
  const std::size_t length = fs::absolute(path, ec).string().size() + std::strlen("-journal");
  if (length > kMaxStorePath)
    return inMemory({}, log, "the data directory's path " + dataDir + " is too long for the store (" + std::to_string(length) +
                                 " bytes with the store's file names, at most " + std::to_string(kMaxStorePath) +
                                 "); nothing is saved until the game is given a shorter one");
  switch (examineDirectory(dataDir, problem)) {
    case Directory::Unusable: return inMemory({}, log, problem);
    case Directory::ReadOnly: return readOnlyCopy(path, log, problem);
    case Directory::Writable: break;
  }
  StoreLock lock = StoreLock::Take(dataDir, (fs::path(dataDir) / "settings.lock").string(), problem);
  if (!lock.held()) return readOnlyCopy(path, log, problem);

  std::string failure;
  try {
    std::vector<engine::Settings::Entry> entries;
    SettingsDatabase db = SettingsDatabase::Open(path, entries);
    if (db.readOnly()) return inMemory(std::move(entries), log, path + " is read-only");
    return std::make_unique<StoredSettings>(std::move(lock), std::move(db), std::move(entries), log);
  } catch (const sqlite::Error& e) {
    // Busy: another program holds the file; it is not damaged, so leave it alone.
    if (e.code() == SQLITE_BUSY || e.code() == SQLITE_LOCKED)
      return readOnlyCopy(path, log, path + " is in use by another program (" + e.what() + ")");
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return inMemory({}, log, "cannot create " + path + " (" + e.what() + ")");
    if (!provenBad(e.code())) return openLater(std::move(lock), path, e.what(), log);
    failure = e.what();
  }
  return replaceBadFile(std::move(lock), path, failure, log);
}

}  // namespace platform::store
