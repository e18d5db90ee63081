// How the browser page keeps its settings in the browser's storage: every key and value the
// game can store comes back byte for byte, and items that are not well-formed are refused
// rather than read as some other value.
#include "web/storage_codec.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using engine::Settings;
using platform::web::DecodeItem;
using platform::web::StorageName;
using platform::web::StorageValue;

namespace {

Settings::Entry Int(std::string key, std::int32_t v) { return {std::move(key), Settings::Type::Int, v, {}}; }
Settings::Entry Text(std::string key, std::string v) { return {std::move(key), Settings::Type::String, 0, std::move(v)}; }

bool PrintableAscii(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
  return true;
}

}  // namespace

TEST(WebStorageTest, EveryEntryComesBackAsItWasStored) {
  const Settings::Entry cases[] = {
      Int("HighScore", 42),
      Int("Gems", INT32_MIN),
      Int("Common3", INT32_MAX),
      Text("ChosenSkin", "Ball_07"),
      Text("", ""),                                                  // empty key and text
      Text("100%", "50% off"),                                       // the escape character itself
      Text(std::string("tab\tnl\ncr\r\0nul", 14), "\xff\xfe\x01 "),  // control bytes, not UTF-8
      Text("caf\xc3\xa9", "\xe2\x82\xac 5"),                         // UTF-8 text
  };
  for (const Settings::Entry& e : cases) {
    SCOPED_TRACE(e.key);
    const std::string name = StorageName(e.key), value = StorageValue(e);
    EXPECT_TRUE(PrintableAscii(name) && PrintableAscii(value)) << name << " = " << value;
    const auto back = DecodeItem(name, value);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->key, e.key);
    EXPECT_EQ(back->type, e.type);
    EXPECT_EQ(back->intValue, e.intValue);
    EXPECT_EQ(back->stringValue, e.stringValue);
  }
}

// The items as today's page writes them, to the letter: every later build reads them back the
// same, or every player's saved progress in the browser is orphaned.
TEST(WebStorageTest, TheStoredItemsKeepTheirNamesAndEncodingForGood) {
  const struct {
    Settings::Entry entry;
    const char* name;
    const char* value;
  } cases[] = {
      {Int("HighScore", 470), "skystep/HighScore", "i470"},
      {Int("Gems", -3), "skystep/Gems", "i-3"},
      {Text("BallTextureName", "Skin_Beach"), "skystep/BallTextureName", "sSkin_Beach"},
      {Text("Common12", "1"), "skystep/Common12", "s1"},
      {Text("Skin 2", "50% off"), "skystep/Skin 2", "s50%25 off"},
      {Text("caf\xc3\xa9", "tab\tend"), "skystep/caf%C3%A9", "stab%09end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StorageName(c.entry.key), c.name);
    EXPECT_EQ(StorageValue(c.entry), c.value);
    const auto read = DecodeItem(c.name, c.value);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->key, c.entry.key);
    EXPECT_EQ(read->type, c.entry.type);
    EXPECT_EQ(read->intValue, c.entry.intValue);
    EXPECT_EQ(read->stringValue, c.entry.stringValue);
  }
}

TEST(WebStorageTest, ItemsThatAreNotOursOrNotWellFormedAreRefused) {
  const struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"other/HighScore", "i1"},            // another page's item
      {"skystep/HighScore", ""},            // no type
      {"skystep/HighScore", "i"},           // no number
      {"skystep/HighScore", "i12x"},        // trailing junk
      {"skystep/HighScore", "i 12"},        // leading space
      {"skystep/HighScore", "i2147483648"}, // past 32 bits
      {"skystep/HighScore", "x12"},         // unknown type
      {"skystep/Skin", "sBall%4"},          // cut escape
      {"skystep/Skin", "sBall%zz"},         // not hex
      {"skystep/Bad%G0", "s1"},             // broken key
      {"skystep/Skin", "s\xc3\xa9"},        // raw non-ASCII: never written so
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.value);
    EXPECT_FALSE(DecodeItem(c.name, c.value).has_value());
  }
}

// The page's files (the day's ghost) are bytes of every value; the storage keeps text.
TEST(WebStorageTest, FilesComeBackByteForByteAndDamagedCopiesAreRefused) {
  std::string every;
  for (int b = 0; b < 256; ++b) every.push_back(static_cast<char>(b));
  for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"), every}) {
    const std::string text = platform::web::Base64(bytes);
    EXPECT_TRUE(PrintableAscii(text));
    EXPECT_EQ(platform::web::FromBase64(text), bytes);
  }
  EXPECT_EQ(platform::web::Base64("skystep"), "c2t5c3RlcA==");
  for (const char* damaged : {"c2t5c3RlcA=", "c2t5c3Rl cA==", "c2t5=3RlcA==", "c2t5c3RlcA=A", "!!!!"})
    EXPECT_FALSE(platform::web::FromBase64(damaged)) << damaged;
  EXPECT_FALSE(std::string(platform::web::kFilesPrefix).starts_with(platform::web::kStoragePrefix))
      << "the settings' reader must not take a file for a damaged setting";
}
