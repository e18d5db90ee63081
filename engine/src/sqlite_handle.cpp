#include "sqlite_handle.h"

namespace engine::sqlite {

void Check(sqlite3* db, int rc) {
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
  throw Error(rc & 0xff, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

Connection Open(const std::string& path) {
  sqlite3* raw = nullptr;
  // NOMUTEX: a connection is used by one thread at a time (the opener, then the writer thread).
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Connection db(raw);  // closes the handle SQLite returns even on failure
  Check(db.get(), rc);
  return db;
}

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  Statement stmt(raw);
  Check(db, rc);
  return stmt;
}

std::string Run(sqlite3* db, const char* sql) {
  Statement stmt = Prepare(db, sql);
  const int rc = sqlite3_step(stmt.get());
  Check(db, rc);
  if (rc != SQLITE_ROW) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt.get(), 0))) : std::string();
}

}  // namespace engine::sqlite
