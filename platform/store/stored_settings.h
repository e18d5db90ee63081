// The settings kept across launches, in dataDir/settings.db, and their printout.
#pragma once

#include "engine/settings.h"

#include <memory>
#include <string>

namespace platform::store {

// Opens (creating the directory and file when missing) the store in dataDir and reads every value
// into memory. Reads are answered from memory; a write lands in memory at once and reaches the file
// from a background thread a few ms later, so the caller never waits for the disk. Flush() waits
// for the file; the store's destructor flushes too.
// A damaged or unreadable settings.db is moved aside to settings.db.corrupt-YYYYMMDD-HHMMSS and the
// game starts from defaults in a new file; a directory that cannot be created or written gives
// settings held in memory only. Either writes exactly one error line to log, which must outlive
// the store. Calls come from one thread at a time (the frame thread).
std::unique_ptr<engine::Settings> OpenStoredSettings(const std::string& dataDir, engine::Log& log);

// One "key<TAB>type<TAB>value\n" line per entry, sorted by key; type is "int" or "string".
// Backslash, tab, newline, carriage return and NUL inside keys and texts are written as
// \\ \t \n \r \0 so that every entry stays on its line.
std::string FormatSettings(const engine::Settings& settings);

}  // namespace platform::store
