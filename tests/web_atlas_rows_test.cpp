// The page's shipped glyph atlas: stored as differences down its rows, it must come back byte
// for byte, or the page reads no atlas (and bakes) or a wrong one.
#include "gl/font_atlas.h"
#include "temp_dir.h"
#include "web/stride_delta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

using platform::web::StrideDifferences;
using platform::web::StrideSums;

TEST(WebAtlasRows, DifferencesAreTakenOneStrideBackAndWrapAroundAByte) {
  struct Case {
    std::string bytes, differences;
    std::size_t stride;
  } cases[] = {
      {"", "", 4},
      {"\x05\x07", "\x05\x07", 4},                                         // shorter than a row: as it is
      {std::string("\x01\x02\x04\x07\x0b", 5), std::string("\x01\x02\x03\x05\x07", 5), 2},
      {std::string("\xff\x00\x00\xff", 4), std::string("\xff\x00\x01\xff", 4), 2},  // 0 - 255, 255 - 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrideDifferences(c.bytes, c.stride), c.differences) << "stride " << c.stride;
    EXPECT_EQ(StrideSums(c.differences, c.stride), c.bytes) << "stride " << c.stride;
  }
}

// The real atlas: back to the very cache file the renderer reads, and smaller to send (its
// differences are mostly zeros where the raw field is not).
TEST(WebAtlasRows, TheBakedAtlasComesBackWhole) {
  skystep_test::TempDir dir;
  std::string error;
  const auto baked = platform::gl::FontAtlas::Load(platform::gl::FindDefaultFont(), error, dir.path().string());
  ASSERT_TRUE(baked) << error;
  ASSERT_EQ(static_cast<std::size_t>(baked->width()), platform::web::kGlyphAtlasRowBytes);
  std::ifstream in(dir.path() / "glyph-atlas.bin", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(file.empty());

  const std::string rows = StrideDifferences(file, platform::web::kGlyphAtlasRowBytes);
  const auto zeros = [](const std::string& s) { return std::count(s.begin(), s.end(), '\0'); };
  EXPECT_GT(zeros(rows), zeros(file) + static_cast<long>(file.size() / 20));
  const auto unpacked = platform::gl::FontAtlas::FromCacheBytes(StrideSums(rows, platform::web::kGlyphAtlasRowBytes),
                                                               platform::gl::FontAtlas::CacheKeyOf(file));
  ASSERT_TRUE(unpacked);
  EXPECT_EQ(unpacked->pixels(), baked->pixels());
  EXPECT_EQ(unpacked->glyph(U'S').x, baked->glyph(U'S').x);
  EXPECT_EQ(unpacked->glyph(U'S').advance, baked->glyph(U'S').advance);
}
