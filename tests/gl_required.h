// Tests that need a GL context skip only when none can be had on the machine at all; a
// shader, program or renderer that fails to build is a failure. Where a context is known to
// exist (scripts/test.sh sets SKYSTEP_REQUIRE_GL=1 when Mesa's software GL is installed, as
// on CI), even a missing context fails: nothing there may pass by skipping.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace skystep_test {

inline bool GlRequired() {
  const char* v = std::getenv("SKYSTEP_REQUIRE_GL");
  return v && std::string_view(v) == "1";
}

}  // namespace skystep_test

// Ends the current test (or its SetUp) for want of a display or GL context: skipped, or
// failed where SKYSTEP_REQUIRE_GL=1.
#define SKYSTEP_SKIP_WITHOUT_GL(why)                                     \
  do {                                                                   \
    if (::skystep_test::GlRequired()) FAIL() << "SKYSTEP_REQUIRE_GL=1: " << why; \
    GTEST_SKIP() << why;                                                 \
  } while (false)
