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

// A counter shown every frame through what it showed last: a steady number leaves the text
// alone, and a changed number, or text written over it elsewhere, is shown afresh.
TEST(NumberLabel, ARememberedShowingFollowsTheNumberAndWritesElsewhere) {
  struct Step {
    const char* writtenElsewhere;  // before showing; nullptr for none
    int value;
    const char* shown;
    bool textWritten;
  };
  const Step steps[] = {
      {nullptr, 0, "0", false},   // the label held "0" already
      {nullptr, 0, "0", false},   {nullptr, 12, "12", true},  {nullptr, 12, "12", false},
      {"Best", 12, "12", true},   {nullptr, 12, "12", false}, {"12", 12, "12", false},
      {"", 13, "13", true},       {nullptr, -4, "-4", true},  {"99", -4, "-4", true},
  };
  engine::Label label("0");
  game::ShownNumber shown;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    if (s.writtenElsewhere) label.setText(s.writtenElsewhere);
    const auto before = label.textWrites();
    game::ShowNumber(label, s.value, shown);
    EXPECT_EQ(label.text(), s.shown);
    EXPECT_EQ(label.textWrites() != before, s.textWritten);
  }
}

}  // namespace
