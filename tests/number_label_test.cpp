// A counter's label shows the number's plain decimal digits after every showing, whatever the
// label held before: the number it showed last, another number, or text written elsewhere.
#include "screens/number_label.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(NumberLabel, ShowsThePlainDigitsWhateverTheLabelHeld) {
  struct Case {
    const char* before;
    int value;
    const char* shown;
  };
  const Case cases[] = {
      {"", 0, "0"},          {"0", 0, "0"},          {"9", 10, "10"},
      {"10", 9, "9"},        {"Best", 42, "42"},     {"42 ", 42, "42"},
      {"7", -7, "-7"},       {"", INT_MAX, "2147483647"}, {"", INT_MIN, "-2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " -> " + std::to_string(c.value));
    engine::Label label(c.before);
    game::ShowNumber(label, c.value);
    EXPECT_EQ(label.text(), c.shown);
    EXPECT_EQ(label.text(), std::to_string(c.value));
  }
}

}  // namespace
