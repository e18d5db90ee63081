// The settings file: one SQLite table of typed values, checked and read whole when opened, then
// written in batches (one transaction per batch).
#pragma once

#include "engine/settings.h"
#include "sqlite_handle.h"

#include <map>
#include <string>
#include <vector>

namespace platform::store {

// One value waiting to be written; the key is the batch's map key.
struct PendingValue {
  engine::Settings::Type type = engine::Settings::Type::Int;
  std::int32_t intValue = 0;
  std::string stringValue;
};
using SettingsBatch = std::map<std::string, PendingValue>;

// The write-ahead log's bounds: checkpointed once it holds this many pages, and cut back to
// this size when it restarts. With 4 KiB pages the log stays under some 260 KiB (a checkpoint syncs the files: not after every few saves).
inline constexpr int kWalCheckpointPages = 32;
inline constexpr int kWalKeptBytes = 128 * 1024;

class SettingsDatabase {
 public:
  // Opens path (creating it when missing), checks its pages, switches it to WAL with
  // synchronous=NORMAL and reads every entry into loaded. Throws sqlite::Error when the file is
  // not a readable settings database, or is busy in another program.
  // A file this process may only read opens read-only: loaded is filled and readOnly() is true.
  static SettingsDatabase Open(const std::string& path, std::vector<engine::Settings::Entry>& loaded);
  // A database not opened yet: its first Write opens it (as Open does), and a Write that
  // cannot open it fails as any failed write does and is tried again. For a file whose values
  // were read (Read) but which could not be opened for writing (a full disk at launch).
  static SettingsDatabase Deferred(const std::string& path);
  // Every entry of path, read without writing anything, not even the -wal and -shm files, so
  // that it works in a read-only directory. Throws sqlite::Error when the file cannot be read.
  static std::vector<engine::Settings::Entry> Read(const std::string& path);

  bool readOnly() const { return !upsert_ && !deferred_; }
  const std::string& path() const { return path_; }

  // Writes the batch in one transaction. On failure nothing of it is kept, and error says why.
  bool Write(const SettingsBatch& batch, std::string& error);

 private:
  SettingsDatabase() = default;
  void prepareWrites();
  bool openDeferred(std::string& error);
  bool step(sqlite3_stmt* stmt, std::string& error);

  std::string path_;
  bool deferred_ = false;  // not opened yet: the next Write opens it
  sqlite::Connection db_;  // declared first: closed after the statements are finalized
  sqlite::Statement begin_, commit_, rollback_, upsert_;
};

// Moves a bad settings file and its -wal/-shm companions to path.corrupt-YYYYMMDD-HHMMSS (local
// time; "-2", "-3", ... when that name is taken) so that nothing is lost. Returns the new name of
// the main file, or throws std::filesystem::filesystem_error.
std::string MoveAside(const std::string& path);

}  // namespace platform::store
