#include "engine/stored_settings.h"

#include "engine/log.h"
#include "settings_database.h"
#include "settings_write_queue.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Answers from memory; every write also goes to the writer thread.
class StoredSettings final : public Settings {
 public:
  StoredSettings(SettingsDatabase db, std::vector<Entry> entries, Log& log) : queue_(std::move(db), log) {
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
  MemorySettings memory_;
  SettingsWriteQueue queue_;  // destroyed first: flushes and joins its thread
};

std::unique_ptr<Settings> inMemory(std::vector<Settings::Entry> entries, Log& log, const std::string& why) {
  log.error("settings: " + why + "; settings are kept in memory only and will not be saved");
  auto settings = std::make_unique<MemorySettings>();
  settings->Load(std::move(entries));
  return settings;
}

// Empty when dataDir exists (made here when missing) and this process may create files in it.
std::string directoryProblem(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return "cannot create the data directory " + dir + " (" + ec.message() + ")";
  if (!fs::is_directory(dir, ec)) return "the data directory " + dir + " is not a directory";
  if (access(dir.c_str(), W_OK | X_OK) != 0)
    return "cannot write to the data directory " + dir + " (" + std::strerror(errno) + ")";
  return {};
}

// The file at path could not be used: keep it under another name and start a new one.
std::unique_ptr<Settings> replaceBadFile(const std::string& path, const std::string& why, Log& log) {
  const std::string bad = path + " could not be read (" + why + ")";
  std::string aside;
  try {
    aside = MoveAside(path);
  } catch (const fs::filesystem_error& e) {
    return inMemory({}, log, bad + " and could not be moved aside (" + e.code().message() + ")");
  }
  try {
    std::vector<Settings::Entry> none;
    SettingsDatabase db = SettingsDatabase::Open(path, none);
    if (db.readOnly()) return inMemory({}, log, bad + ", was kept as " + aside + ", and the new file is read-only");
    log.error("settings: " + bad + "; kept it as " + aside + " and started again from defaults");
    return std::make_unique<StoredSettings>(std::move(db), std::move(none), log);
  } catch (const sqlite::Error& e) {
    return inMemory({}, log, bad + ", was kept as " + aside + ", and a new file could not be made (" + e.what() + ")");
  }
}

void appendEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      default: out += c;
    }
  }
}

}  // namespace

std::unique_ptr<Settings> OpenStoredSettings(const std::string& dataDir, Log& log) {
  if (const std::string problem = directoryProblem(dataDir); !problem.empty()) return inMemory({}, log, problem);
  const std::string path = (fs::path(dataDir) / "settings.db").string();
  std::string failure;
  try {
    std::vector<Settings::Entry> entries;
    SettingsDatabase db = SettingsDatabase::Open(path, entries);
    if (db.readOnly()) return inMemory(std::move(entries), log, path + " is read-only");
    return std::make_unique<StoredSettings>(std::move(db), std::move(entries), log);
  } catch (const sqlite::Error& e) {
    // Busy: another copy of the game holds the file; it is not damaged, so leave it alone.
    if (e.code() == SQLITE_BUSY || e.code() == SQLITE_LOCKED)
      return inMemory({}, log, path + " is in use by another program (" + e.what() + ")");
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return inMemory({}, log, "cannot create " + path + " (" + e.what() + ")");
    failure = e.what();
  }
  return replaceBadFile(path, failure, log);
}

std::string FormatSettings(const Settings& settings) {
  std::string out;
  for (const Settings::Entry& e : settings.Entries()) {
    appendEscaped(out, e.key);
    if (e.type == Settings::Type::Int) {
      out += "\tint\t" + std::to_string(e.intValue);
    } else {
      out += "\tstring\t";
      appendEscaped(out, e.stringValue);
    }
    out += '\n';
  }
  return out;
}

}  // namespace engine
