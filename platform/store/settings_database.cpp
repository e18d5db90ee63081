#include "settings_database.h"

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>

namespace platform::store {

namespace {

namespace fs = std::filesystem;

// type: 0 = integer (int_value), 1 = text (text_value); the other value column stays NULL.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK(type IN (0, 1)),"
    " int_value INTEGER,"
    " text_value TEXT) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, int_value, text_value FROM settings";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, type, int_value, text_value) VALUES(?1, ?2, ?3, ?4)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, int_value = excluded.int_value,"
    " text_value = excluded.text_value";
constexpr int kIntType = 0, kTextType = 1;
constexpr int kBusyTimeoutMs = 1000;  // another copy of the game finishing its write


std::string columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Rows of an unknown type or with an integer outside 32 bits are left out: the game treats
// them as absent and the next write of that key replaces them.
std::vector<engine::Settings::Entry> readAll(sqlite3* db) {
  sqlite::Statement select = sqlite::Prepare(db, kSelectAll);
  std::vector<engine::Settings::Entry> entries;
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    engine::Settings::Entry e;
    e.key = columnText(select.get(), 0);
    e.type = engine::Settings::Type::Int;
    const int type = sqlite3_column_int(select.get(), 1);
    if (type == kIntType) {
      const sqlite3_int64 v = sqlite3_column_int64(select.get(), 2);
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) continue;
      e.intValue = static_cast<std::int32_t>(v);
    } else if (type == kTextType) {
      e.type = engine::Settings::Type::String;
      e.stringValue = columnText(select.get(), 3);
    } else {
      continue;
    }
    entries.push_back(std::move(e));
  }
  sqlite::Check(db, rc);
  return entries;
}

int bindText(sqlite3_stmt* stmt, int index, const std::string& s) {
  // SQLITE_STATIC: the batch outlives the step; the length keeps NULs inside the text.
  return sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}

// Binds one row of the upsert; false when SQLite refuses a value (a text over its size limit).
bool bindRow(sqlite3_stmt* upsert, const std::string& key, const PendingValue& v) {
  const bool isInt = v.type == engine::Settings::Type::Int;
  return bindText(upsert, 1, key) == SQLITE_OK &&
         sqlite3_bind_int(upsert, 2, isInt ? kIntType : kTextType) == SQLITE_OK &&
         (isInt ? sqlite3_bind_int(upsert, 3, v.intValue) : sqlite3_bind_null(upsert, 3)) == SQLITE_OK &&
         (isInt ? sqlite3_bind_null(upsert, 4) : bindText(upsert, 4, v.stringValue)) == SQLITE_OK;
}

bool taken(const std::string& base) {
  for (const char* suffix : {"", "-wal", "-shm"})
    if (fs::exists(fs::symlink_status(base + suffix))) return true;
  return false;
}

// SQLite's page check reports on several lines; the log wants one.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

// A file SQLite would refuse is found out before SQLite opens it, so that it never touches the
// -wal and -shm files beside a file that is not ours.
void checkHeader(const std::string& path) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: the first 16 bytes
  std::error_code ec;
  if (fs::is_directory(path, ec)) throw sqlite::Error(SQLITE_NOTADB, "a directory, not a database file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return;  // missing (SQLite creates it) or unreadable (SQLite reports it)
  char head[sizeof kMagic] = {};
  in.read(head, sizeof head);
  if (in.gcount() == 0) return;  // empty: SQLite treats it as a new database
  if (in.gcount() != sizeof head || std::memcmp(head, kMagic, sizeof head) != 0)
    throw sqlite::Error(SQLITE_NOTADB, "not a database file");
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

}  // namespace

SettingsDatabase SettingsDatabase::Open(const std::string& path, std::vector<engine::Settings::Entry>& loaded) {
  checkHeader(path);
  SettingsDatabase d;
  d.path_ = path;
  d.db_ = sqlite::Open(path);
  sqlite3* db = d.db_.get();
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // A file of garbage fails here with SQLITE_NOTADB; damaged pages of a real one give a report.
  const std::string check = sqlite::Run(db, "PRAGMA quick_check");
  if (check != "ok") throw sqlite::Error(SQLITE_CORRUPT, "damaged database: " + oneLine(check));
  if (sqlite3_db_readonly(db, "main") == 1) {
    loaded = readAll(db);
    return d;
  }
  // WAL + NORMAL: a commit is a write() to the log without fsync, so it survives the process
  // being killed (not a power cut) and costs the writer thread little.
  sqlite::Run(db, "PRAGMA journal_mode=WAL");
  sqlite::Run(db, "PRAGMA synchronous=NORMAL");
  // The log stays small, for a store of a few KiB on a disk that may be small too: a
  // checkpoint every few commits' pages, the file cut back to a bound when the log restarts,
  // and a log left large by an older build (or a kill) checkpointed now, so that the first
  // save starts it over and cuts it back. Without these it grows to 1000 pages (4 MiB) and
  // stays so, and on a small disk fills it. (Not a TRUNCATE checkpoint here: in the kill
  // trials, saves made after one were lost to a later kill.)
  sqlite::Run(db, ("PRAGMA wal_autocheckpoint=" + std::to_string(kWalCheckpointPages)).c_str());
  sqlite::Run(db, ("PRAGMA journal_size_limit=" + std::to_string(kWalKeptBytes)).c_str());
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);  // busy: another reader, fine
  sqlite::Run(db, kCreateTable);
  loaded = readAll(db);
  d.prepareWrites();
  return d;
}

SettingsDatabase SettingsDatabase::Deferred(const std::string& path) {
  SettingsDatabase d;
  d.path_ = path;
  d.deferred_ = true;
  return d;
}

std::vector<engine::Settings::Entry> SettingsDatabase::Read(const std::string& path) {
  checkHeader(path);
  std::error_code ec;
  if (fs::file_size(path, ec) == 0 && !ec) return {};  // made but never written: no table yet
  try {
    // Read-only: SQLite creates no file beside it unless the WAL index needs one.
    sqlite::Connection db = sqlite::OpenReadOnly(path, false);
    return readAll(db.get());
  } catch (const sqlite::Error&) {
    // The WAL index cannot be made here (a read-only directory): read the file as it is.
    sqlite::Connection db = sqlite::OpenReadOnly(path, true);
    return readAll(db.get());
  }
}

bool SettingsDatabase::openDeferred(std::string& error) {
  try {
    std::vector<engine::Settings::Entry> ignored;  // read at launch already; this copy alone writes since
    *this = Open(path_, ignored);
    return true;
  } catch (const sqlite::Error& e) {
    error = e.what();
    return false;
  }
}

void SettingsDatabase::prepareWrites() {
  sqlite3* db = db_.get();
  begin_ = sqlite::Prepare(db, "BEGIN IMMEDIATE");
  commit_ = sqlite::Prepare(db, "COMMIT");
  rollback_ = sqlite::Prepare(db, "ROLLBACK");
  upsert_ = sqlite::Prepare(db, kUpsert);
}

bool SettingsDatabase::step(sqlite3_stmt* stmt, std::string& error) {
  const int rc = sqlite3_step(stmt);
  const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok) error = sqlite3_errmsg(db_.get());
  sqlite3_reset(stmt);
  return ok;
}

bool SettingsDatabase::Write(const SettingsBatch& batch, std::string& error) {
  if (deferred_ && !openDeferred(error)) return false;
  if (readOnly()) {
    error = "the file is read-only";
    return false;
  }
  if (!step(begin_.get(), error)) return false;
  bool ok = true;
  sqlite3_stmt* up = upsert_.get();
  for (auto it = batch.begin(); ok && it != batch.end(); ++it) {
    if (bindRow(up, it->first, it->second)) {
      ok = step(up, error);
    } else {
      error = sqlite3_errmsg(db_.get());
      ok = false;
    }
    sqlite3_clear_bindings(up);
  }
  if (ok) ok = step(commit_.get(), error);
  if (!ok && !sqlite3_get_autocommit(db_.get())) {
    std::string ignored;
    step(rollback_.get(), ignored);
  }
  return ok;
}

std::string MoveAside(const std::string& path) {
  const std::string base = path + ".corrupt-" + timestamp();
  std::string target = base;
  for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string from = path + suffix;
    if (fs::exists(fs::symlink_status(from))) fs::rename(from, target + suffix);
  }
  return target;
}

}  // namespace platform::store
