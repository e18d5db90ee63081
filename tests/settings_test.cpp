// The stored settings: what a read returns after which writes (in memory and in the SQLite
// store, also after reopening it), and how the store copes with a bad file or directory.
#include "engine/log.h"
#include "engine/settings.h"
#include "store/stored_settings.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::Settings;
using skystep_test::TempDir;
using Type = Settings::Type;

// The leading quote would end a string literal if the store pasted keys or values into statement
// text. The table uses this both as a key and as a value.
const std::string kInjection = "'; DROP TABLE settings; --";
// The NUL is appended as a char because building a std::string from a literal stops at the first
// NUL. A store that measured text by C string length would lose the "end" behind it.
const std::string kOddText = std::string("it's \"quoted\"; \\ tab\there\nline two \xE2\x9C\x93 nul") + '\0' + "end";
const std::string kOddKey = std::string("skin") + '\0' + "tile \xE2\x9C\x93";

// One step of a test's script. The optional picks the setter, so an int write of 0 stays different
// from a text write.
struct Write {
  std::string key;
  std::optional<std::int32_t> intValue;  // set: SetInt, else SetString(text)
  std::string text;
};
Write Int(std::string key, std::int32_t v) { return {std::move(key), v, {}}; }
Write Text(std::string key, std::string s) { return {std::move(key), std::nullopt, std::move(s)}; }

// What every reader sees of `key` after the writes, and the whole of Entries().
struct Case {
  const char* name;
  std::vector<Write> writes;
  // The one key probed with HasKey, GetInt and GetString; other keys a row writes show up only in
  // entries.
  std::string key;
  bool has;
  // Also set for a key of the other type or an absent one: GetInt then gives 0 and GetString gives
  // "".
  std::int32_t intValue;
  std::string text;
  // In the order Entries() must return them, since the comparison is sensitive to order.
  std::vector<Settings::Entry> entries;
};

// The field of the other type stays 0 or empty; Describe prints only the one that the type
// selects.
Settings::Entry IntEntry(std::string key, std::int32_t v) { return {std::move(key), Type::Int, v, {}}; }
Settings::Entry TextEntry(std::string key, std::string s) { return {std::move(key), Type::String, 0, std::move(s)}; }

// Built on the first call and kept, so the returned reference stays valid. Expected entries are in
// byte order of their keys: in the last row the quote (0x27) comes before G, H and a.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"absent", {}, "Gems", false, 0, "", {}},
      {"int", {Int("Gems", 42)}, "Gems", true, 42, "", {IntEntry("Gems", 42)}},
      {"zero is stored", {Int("Gems", 0)}, "Gems", true, 0, "", {IntEntry("Gems", 0)}},
      {"int32 max", {Int("HighScore", INT32_MAX)}, "HighScore", true, INT32_MAX, "", {IntEntry("HighScore", INT32_MAX)}},
      {"int32 min", {Int("HighScore", INT32_MIN)}, "HighScore", true, INT32_MIN, "", {IntEntry("HighScore", INT32_MIN)}},
      {"text reads as 0 for GetInt", {Text("Sound", "On")}, "Sound", true, 0, "On", {TextEntry("Sound", "On")}},
      {"empty text is stored", {Text("Sound", "")}, "Sound", true, 0, "", {TextEntry("Sound", "")}},
      {"text replaces int", {Int("Mode", 5), Text("Mode", "Night")}, "Mode", true, 0, "Night", {TextEntry("Mode", "Night")}},
      {"int replaces text", {Text("Mode", "Night"), Int("Mode", 7)}, "Mode", true, 7, "", {IntEntry("Mode", 7)}},
      {"last write wins", {Int("Gems", 1), Int("Gems", 2), Text("Sound", "On"), Text("Sound", "Off")}, "Gems", true, 2, "",
       {IntEntry("Gems", 2), TextEntry("Sound", "Off")}},
      {"quotes, newlines and NUL kept", {Text("Label", kOddText)}, "Label", true, 0, kOddText, {TextEntry("Label", kOddText)}},
      {"odd key kept", {Int(kOddKey, 3)}, kOddKey, true, 3, "", {IntEntry(kOddKey, 3)}},
      {"statement text in keys is only a key",
       {Int("HighScore", 10), Text(kInjection, "x"), Int("a'b", 1), Text("Gems\"", kInjection)}, kInjection, true, 0, "x",
       {TextEntry(kInjection, "x"), TextEntry("Gems\"", kInjection), IntEntry("HighScore", 10),
        IntEntry("a'b", 1)}},
  };
  return cases;
}

void Apply(Settings& s, const std::vector<Write>& writes) {
  for (const Write& w : writes) {
    // Tests whether a number is present, not its value, so Int("Gems", 0) still goes to SetInt.
    if (w.intValue)
      s.SetInt(w.key, *w.intValue);
    else
      s.SetString(w.key, w.text);
  }
}

// Flattens the list to text such as "[Gems int 2][Sound string Off]", so one string comparison
// covers keys, types, values and order, and a failure prints readably. Bytes after a NUL are
// compared too, because std::string carries its length.
std::string Describe(const std::vector<Settings::Entry>& entries) {
  std::string out;
  for (const auto& e : entries)
    out += "[" + e.key + (e.type == Type::Int ? " int " + std::to_string(e.intValue) : " string " + e.stringValue) + "]";
  return out;
}

// Uses EXPECT throughout, so one wrong read does not hide the results of the others.
void ExpectReads(const Settings& s, const Case& c) {
  EXPECT_EQ(s.HasKey(c.key), c.has);
  EXPECT_EQ(s.GetInt(c.key), c.intValue);
  EXPECT_EQ(s.GetString(c.key), c.text);
  EXPECT_EQ(Describe(s.Entries()), Describe(c.entries));
}

// Every line the log got, with its level.
struct RecordedLog {
  // The sink captures this, so a RecordedLog must stay where it was built. Tests declare it before
  // the store, so the store is destroyed first and a line logged while closing still has a place
  // to go.
  RecordedLog() {
    log.setSink([this](LogLevel level, const std::string& line) { lines.push_back({level, line}); });
  }
  Log log;
  std::vector<std::pair<LogLevel, std::string>> lines;
};

// The store kinds the semantics table runs against.
struct StoreKind {
  const char* name;
  // Runs the writes on a new store and calls check with the store to read from.
  std::function<void(const std::vector<Write>&, const std::function<void(const Settings&)>&)> run;
};

std::vector<StoreKind> StoreKinds() {
  return {
      {"memory",
       [](const auto& writes, const auto& check) {
         engine::MemorySettings s;
         Apply(s, writes);
         check(s);
       }},
      {"stored, still open",
       [](const auto& writes, const auto& check) {
         TempDir dir;
         RecordedLog log;
         auto s = platform::store::OpenStoredSettings(dir.path(), log.log);
         Apply(*s, writes);
         check(*s);
         EXPECT_TRUE(log.lines.empty());
       }},
      {"stored, reopened",
       [](const auto& writes, const auto& check) {
         TempDir dir;
         RecordedLog log;
         {
           auto s = platform::store::OpenStoredSettings(dir.path(), log.log);
           Apply(*s, writes);
         }  // no Flush: closing the store writes what is pending
         auto reopened = platform::store::OpenStoredSettings(dir.path(), log.log);
         check(*reopened);
         EXPECT_TRUE(log.lines.empty());
       }},
  };
}

TEST(Settings, ReadsFollowTheWritesInEveryStore) {
  for (const StoreKind& kind : StoreKinds()) {
    for (const Case& c : Cases()) {
      // Names the store kind and the row in a failure, since every row runs once for each kind.
      SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
      kind.run(c.writes, [&](const Settings& s) { ExpectReads(s, c); });
    }
  }
}

TEST(Settings, EntriesAreSortedByKey) {
  // Written out of order and with mixed types. "B" (0x42) must come before "a" (0x61), so the
  // order is by byte, not by alphabet regardless of case, by type or by time of writing.
  const std::vector<Write> writes = {Int("b", 2), Text("c", "3"), Int("a", 1), Int("B", 0)};
  const std::vector<Settings::Entry> sorted = {IntEntry("B", 0), IntEntry("a", 1), IntEntry("b", 2), TextEntry("c", "3")};
  for (const StoreKind& kind : StoreKinds()) {
    SCOPED_TRACE(kind.name);
    kind.run(writes, [&](const Settings& s) { EXPECT_EQ(Describe(s.Entries()), Describe(sorted)); });
  }
}

TEST(StoredSettings, FlushMakesWritesVisibleToAnotherOpening) {
  TempDir dir;
  RecordedLog log;
  auto first = platform::store::OpenStoredSettings(dir.path(), log.log);
  first->SetInt("Gems", 17);
  first->SetString("Sound", "Off");
  first->Flush();
  // A second opening while the first is open is a second copy of the game: it reads the
  // file (saving nothing, and saying so).
  RecordedLog secondLog;
  auto second = platform::store::OpenStoredSettings(dir.path(), secondLog.log);
  EXPECT_EQ(second->GetInt("Gems"), 17);
  EXPECT_EQ(second->GetString("Sound"), "Off");
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(secondLog.lines.size(), 1u);
}

TEST(StoredSettings, WriteAfterAFlushReachesTheFileWithoutAnother) {
  TempDir dir;
  RecordedLog log;
  auto store = platform::store::OpenStoredSettings(dir.path(), log.log);
  store->SetInt("Gems", 1);
  store->Flush();  // the writer idles now; it must still find the next write by itself
  store->SetInt("Gems", 2);
  int seen = 0;
  for (auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       seen != 2 && std::chrono::steady_clock::now() < giveUp; std::this_thread::sleep_for(std::chrono::milliseconds(5)))
  {
    Log readerLog;  // each reading is a second copy, which says it saves nothing
    seen = platform::store::OpenStoredSettings(dir.path(), readerLog)->GetInt("Gems");
  }
  EXPECT_EQ(seen, 2);
  EXPECT_TRUE(log.lines.empty());
}

// Written batches hand their nodes back for later writes of other keys: what a reused node
// held before (another key, a long string) must not leak into the value it carries next.
TEST(StoredSettings, WritesAfterEarlierBatchesCarryOnlyTheirOwnValues) {
  TempDir dir;
  RecordedLog log;
  auto store = platform::store::OpenStoredSettings(dir.path(), log.log);
  const std::string longName(40, 'x');
  store->SetString("BallTextureName", longName);
  store->SetInt("Gems", 5);
  store->Flush();
  store->SetInt("HighScore", 12);           // a node that held a long string
  store->SetString("Sound", "Off");         // and one that held an int
  store->SetString("EnvironmentMode", "");  // an empty string is a value too
  store.reset();  // closed, which writes what is pending
  auto reopened = platform::store::OpenStoredSettings(dir.path(), log.log);
  EXPECT_EQ(reopened->GetString("BallTextureName"), longName);
  EXPECT_EQ(reopened->GetInt("Gems"), 5);
  EXPECT_EQ(reopened->GetInt("HighScore"), 12);
  EXPECT_EQ(reopened->GetString("Sound"), "Off");
  EXPECT_TRUE(reopened->HasKey("EnvironmentMode"));
  EXPECT_EQ(reopened->GetString("EnvironmentMode"), "");
  EXPECT_TRUE(log.lines.empty());
}

TEST(StoredSettings, MissingDataDirectoryIsCreated) {
  TempDir dir;
  RecordedLog log;
  const std::string nested = dir / "a/b/skystep";
  {
    auto s = platform::store::OpenStoredSettings(nested, log.log);
    s->SetInt("Gems", 5);
  }
  EXPECT_TRUE(fs::exists(fs::path(nested) / "settings.db"));
  EXPECT_EQ(platform::store::OpenStoredSettings(nested, log.log)->GetInt("Gems"), 5);
  EXPECT_TRUE(log.lines.empty());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The stream is a temporary: it is flushed and closed when the statement ends, so the bytes are
  // in the file once the function returns.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Reads byte for byte, NULs included. A file that cannot be opened gives an empty string, so
// callers that care check for existence separately.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fixed generator, so a given seed yields the same bytes on every run and a failure can be
// repeated. Each byte comes from bits 16 to 23 of the state, as the low bits of such a generator
// repeat quickly. Seed 1 gives the state 0x41C67EA6 and so the first byte 0xC6.
std::string Garbage(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
  return s;
}

// A real store with enough keys for several pages, closed, then one page overwritten.
void MakeDamagedStore(const fs::path& dir) {
  Log quiet;
  {
    auto s = platform::store::OpenStoredSettings(dir, quiet);
    for (int i = 0; i < 400; ++i) s->SetString("key " + std::to_string(i), std::string(40, 'v'));
  }
  std::fstream f(dir / "settings.db", std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(4096 + 16);  // inside the second page: past the file header page
  f << Garbage(2000, 7);
}

struct BadFile {
  const char* name;
  std::function<void(const fs::path& dir)> make;
  // The empty suffix stands for settings.db itself.
  std::vector<std::string> movedFiles;  // suffixes after settings.db that must be moved aside
};

TEST(StoredSettings, BadFileIsKeptAsideAndTheGameStartsFromDefaults) {
  const std::vector<BadFile> cases = {
      {"garbage bytes", [](const fs::path& d) { WriteFile(d / "settings.db", Garbage(8192, 1)); }, {""}},
      {"garbage with its log files",
       [](const fs::path& d) {
         WriteFile(d / "settings.db", Garbage(8192, 2));
         WriteFile(d / "settings.db-wal", Garbage(3000, 3));
         WriteFile(d / "settings.db-shm", Garbage(3000, 4));
       },
       {"", "-wal", "-shm"}},
      {"damaged pages", MakeDamagedStore, {""}},
      {"a directory in its place", [](const fs::path& d) { fs::create_directory(d / "settings.db"); }, {""}},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.make(dir.path());
    std::map<std::string, std::string> before;
    for (const std::string& suffix : c.movedFiles)
      if (fs::is_regular_file(dir / ("settings.db" + suffix))) before[suffix] = ReadFile(dir / ("settings.db" + suffix));

    RecordedLog log;
    {
      auto s = platform::store::OpenStoredSettings(dir.path(), log.log);
      EXPECT_TRUE(s->Entries().empty());
      s->SetInt("Gems", 9);
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, LogLevel::Error);

    std::vector<fs::path> aside;
    for (const auto& item : fs::directory_iterator(dir.path()))
      if (std::regex_match(item.path().filename().string(), std::regex(R"(settings\.db\.corrupt-\d{8}-\d{6})"))) aside.push_back(item.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(log.lines[0].second.find(aside[0].filename().string()), std::string::npos) << log.lines[0].second;
    for (const std::string& suffix : c.movedFiles) {
      const fs::path moved = aside[0].string() + suffix;
      EXPECT_TRUE(fs::exists(moved)) << moved;
      if (before.count(suffix)) {
        EXPECT_TRUE(ReadFile(moved) == before[suffix]) << moved << " changed";
      }
    }

    // The new file works like any other.
    RecordedLog reopenLog;
    EXPECT_EQ(platform::store::OpenStoredSettings(dir.path(), reopenLog.log)->GetInt("Gems"), 9);
    EXPECT_TRUE(reopenLog.lines.empty());
  }
}

TEST(StoredSettings, UnwritableDataDirectoryGivesSettingsInMemory) {
  TempDir dir;
  WriteFile(dir / "file", "not a directory");
  struct Unwritable {
    const char* name;
    std::string path;
  };
  std::vector<Unwritable> cases = {{"below a regular file", dir / "file/sub"}, {"a regular file", dir / "file"}};
  // Root writes into any directory whatever its mode, so this row only tells something to others.
  if (geteuid() != 0) {
    fs::create_directory(dir / "readonly");
    fs::permissions(dir / "readonly", fs::perms(0555));
    cases.push_back({"read-only directory", dir / "readonly"});
  }
  for (const Unwritable& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedLog log;
    auto s = platform::store::OpenStoredSettings(c.path, log.log);
    s->SetInt("Gems", 4);
    s->SetString("Sound", "Off");
    s->Flush();
    EXPECT_EQ(s->GetInt("Gems"), 4);
    EXPECT_EQ(s->GetString("Sound"), "Off");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, LogLevel::Error);
    EXPECT_FALSE(fs::exists(fs::path(c.path) / "settings.db"));
  }
  EXPECT_EQ(ReadFile(dir / "file"), "not a directory");
}

namespace {

// Rows of settings.db read with plain SQL: key, type, and the value column that type uses.
std::vector<std::string> StoredRows(const std::string& path) {
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << path;
  } else {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type, quote(int_value), quote(text_value) FROM settings ORDER BY key", -1, &select, nullptr);
    while (select && sqlite3_step(select) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < 4; ++c) row += std::string(c ? " " : "") + reinterpret_cast<const char*>(sqlite3_column_text(select, c));
      rows.push_back(row);
    }
    EXPECT_NE(select, nullptr) << sqlite3_errmsg(db);
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return rows;
}

}  // namespace

// settings.db as today's build writes it, to the letter: one table "settings" of key, type
// (0 integer, 1 text) and the value in int_value or text_value. Every later build reads such a
// file back the same, or every player's progress is lost with an update.
TEST(StoredSettings, TheFileKeepsItsTableColumnsAndTypesForGood) {
  TempDir dir;
  const std::string file = dir / "settings.db";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const char* written =
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK(type IN (0, 1)),"
        " int_value INTEGER, text_value TEXT) WITHOUT ROWID;"
        "INSERT INTO settings VALUES('HighScore', 0, 470, NULL), ('BallTextureName', 1, NULL, 'Skin_Beach'),"
        " ('Common3', 1, NULL, '1'), ('Gems', 0, -3, NULL);";
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, written, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }
  RecordedLog log;
  {
    auto store = platform::store::OpenStoredSettings(dir.path(), log.log);
    EXPECT_EQ(store->GetInt("HighScore"), 470);
    EXPECT_EQ(store->GetInt("Gems"), -3);
    EXPECT_EQ(store->GetString("BallTextureName"), "Skin_Beach");
    EXPECT_EQ(store->GetString("Common3"), "1");
    EXPECT_EQ(store->Entries().size(), 4u);
    store->SetInt("Sound", 1);
    store->SetString("Skin_Beach", "true");
    store->SetInt("HighScore", 471);
  }
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(StoredRows(file), (std::vector<std::string>{
                                  "BallTextureName 1 NULL 'Skin_Beach'",
                                  "Common3 1 NULL '1'",
                                  "Gems 0 -3 NULL",
                                  "HighScore 0 471 NULL",
                                  "Skin_Beach 1 NULL 'true'",
                                  "Sound 0 1 NULL",
                              }));
}

TEST(StoredSettings, FormatGivesOneLinePerEntry) {
  engine::MemorySettings s;
  s.SetInt("HighScore", -12);
  s.SetString("Sound", "On");
  s.SetString("Empty", "");
  s.SetString("Odd\tkey", std::string("a\\b\nc\rd") + '\0' + "e");
  EXPECT_EQ(platform::store::FormatSettings(s),
            "Empty\tstring\t\n"
            "HighScore\tint\t-12\n"
            "Odd\\tkey\tstring\ta\\\\b\\nc\\rd\\0e\n"
            "Sound\tstring\tOn\n");
}

TEST(Settings, DefaultDataDirectoryFollowsTheEnvironment) {
  struct Env {
    const char* name;
    // An empty string means set but empty, which must give the same result as unset.
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  const Env cases[] = {
      {"data home set", "/data/home", "/home/p", "/data/home/skystep"},
      {"data home empty", "", "/home/p", "/home/p/.local/share/skystep"},
      {"data home unset", nullptr, "/home/p", "/home/p/.local/share/skystep"},
  };
  // Copies the value, because the pointer from getenv may not survive the setenv calls that
  // follow.
  auto saved = [](const char* var) -> std::optional<std::string> {
    const char* v = std::getenv(var);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  // Also serves as the setter for each row: no value unsets the variable.
  auto restore = [](const char* var, const std::optional<std::string>& v) {
    if (v)
      setenv(var, v->c_str(), 1);
    else
      unsetenv(var);
  };
  const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
  for (const Env& c : cases) {
    SCOPED_TRACE(c.name);
    restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
    setenv("HOME", c.home, 1);
    EXPECT_EQ(engine::DefaultDataDirectory(), c.expected);
  }
  // The environment belongs to the whole process, so later tests would otherwise see the last
  // row's values.
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

}  // namespace
