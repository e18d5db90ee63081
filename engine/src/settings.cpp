/*
 * Keeps integer and text settings in memory as a vector sorted by key without duplicates, and
 * works out the default data directory. Lookups are binary searches, so whatever changes the
 * vector must keep its order: the setters go through placeEntry, and Load sorts before filling it.
 * Reading a missing key, or one of the other type, gives 0 or an empty string.
 */
#include "engine/settings.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

bool keyLess(const Settings::Entry& e, const std::string& key) { return e.key < key; }

// Finds the entry or inserts a new one at the lower bound, which keeps the vector sorted. The
// reference is good only until the next insertion, which may move the entries.
Settings::Entry& placeEntry(std::vector<Settings::Entry>& entries, const std::string& key) {
  auto it = std::lower_bound(entries.begin(), entries.end(), key, keyLess);
  if (it == entries.end() || it->key != key) {
    Settings::Entry fresh;
    fresh.key = key;
    fresh.type = Settings::Type::Int;
    it = entries.insert(it, std::move(fresh));
  }
  return *it;
}

}  // namespace

const Settings::Entry* MemorySettings::find(const std::string& key) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key, keyLess);
  return it != entries_.end() && it->key == key ? &*it : nullptr;
}

Settings::Entry* MemorySettings::find(const std::string& key) {
  return const_cast<Entry*>(std::as_const(*this).find(key));
}

bool MemorySettings::HasKey(const std::string& key) const { return find(key) != nullptr; }

std::int32_t MemorySettings::GetInt(const std::string& key) const {
  const Entry* e = find(key);
  return e && e->type == Type::Int ? e->intValue : 0;
}

std::string MemorySettings::GetString(const std::string& key) const {
  const Entry* e = find(key);
  return e && e->type == Type::String ? e->stringValue : std::string();
}

void MemorySettings::SetInt(const std::string& key, std::int32_t value) {
  Entry& e = placeEntry(entries_, key);
  e.type = Type::Int;
  e.intValue = value;
  // Clears the text a former string value left behind.
  e.stringValue.clear();
}

void MemorySettings::SetString(const std::string& key, const std::string& value) {
  Entry& e = placeEntry(entries_, key);
  e.type = Type::String;
  e.intValue = 0;
  e.stringValue = value;
}

std::vector<Settings::Entry> MemorySettings::Entries() const { return entries_; }

// Replaces every value; when a key comes twice the later entry wins.
void MemorySettings::Load(std::vector<Entry> entries) {
  // The sort must be stable so that equal keys keep their given order: a=1, b=2, a=3 becomes a=1,
  // a=3, b=2, and the loop below leaves a=3, b=2.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  entries_.clear();
  for (Entry& e : entries) {
    if (!entries_.empty() && entries_.back().key == e.key)
      entries_.back() = std::move(e);
    else
      entries_.push_back(std::move(e));
  }
}

// Only builds the path and creates nothing. A variable that is set but empty counts as unset.
std::string DefaultDataDirectory() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome) return std::string(dataHome) + "/skystep";
  const char* home = std::getenv("HOME");
  // Without a home the directory is relative to the working directory, which still works.
  return std::string(home && *home ? home : ".") + "/.local/share/skystep";
}

}  // namespace engine
