#include "sqlite_handle.h"

namespace platform::store::sqlite {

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

namespace {

// A path as a file: URI (RFC 3986 percent-encoding of what would end or escape the path).
std::string FileUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri;
}

}  // namespace

Connection OpenReadOnly(const std::string& path, bool immutable) {
  sqlite3* raw = nullptr;
  const std::string uri = FileUri(path) + (immutable ? "?immutable=1" : "");
  const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  Connection db(raw);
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

}  // namespace platform::store::sqlite
