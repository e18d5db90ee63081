// Owning handles for a SQLite connection and its prepared statements, and the error they throw.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace platform::store::sqlite {

struct CloseConnection {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// A failed SQLite call: the primary result code (SQLITE_NOTADB, SQLITE_BUSY, ...) and its message.
class Error : public std::runtime_error {
 public:
  Error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// Opens (creating when missing) the database file for reading and writing.
Connection Open(const std::string& path);
// Opens an existing database file for reading only. immutable: read the file as it stands,
// with no locks and no WAL index (for a directory nobody may write to).
Connection OpenReadOnly(const std::string& path, bool immutable);
// A statement kept for reuse; the text never carries values, they are bound.
Statement Prepare(sqlite3* db, const char* sql);
// Runs a statement that takes no values (pragmas, schema) and returns the first column of its
// first row, or "" when it yields none.
std::string Run(sqlite3* db, const char* sql);
// Throws Error for rc unless it is one of the success codes.
void Check(sqlite3* db, int rc);

}  // namespace platform::store::sqlite
