// The page's render scale: down while frames run long, back up once they are short, never
// below its floor, and blind to a single stall.
#include "web/render_scale.h"

#include <gtest/gtest.h>

namespace {

using platform::web::RenderScale;

float Feed(RenderScale& scale, int frames, double seconds) {
  float s = scale.scale();
  for (int i = 0; i < frames; ++i) s = scale.Frame(seconds);
  return s;
}

constexpr double k60 = 1.0 / 60.0, k120 = 1.0 / 120.0;

TEST(RenderScaleTest, FollowsTheFramesPaceDownAndBackUp) {
  struct Case {
    const char* what;
    double display;  // the pace the page reaches when the scene is cheap
    double slow;     // its pace while the scene is too dear
  };
  for (const Case& c : {Case{"60 Hz display, 40 fps run", k60, 1.0 / 40.0}, Case{"120 Hz display, 80 fps run", k120, 1.0 / 80.0}}) {
    SCOPED_TRACE(c.what);
    RenderScale scale;
    EXPECT_EQ(Feed(scale, 120, c.display), 1.0f);  // smooth: full resolution, and the pace learned
    EXPECT_NEAR(scale.displayInterval(), c.display, 1e-9);
    const float down = Feed(scale, 60, c.slow);
    EXPECT_LT(down, 0.8f);
    EXPECT_GE(down, 0.5f);
    EXPECT_EQ(Feed(scale, 3000, c.slow), 0.5f);  // long frames however far: the floor holds
    EXPECT_EQ(Feed(scale, 3000, c.display), 1.0f);  // short again: back to full, not past it
  }
}

TEST(RenderScaleTest, OneStallOrAPaceInBetweenMovesNothing) {
  RenderScale scale;
  Feed(scale, 60, k60);
  for (int i = 0; i < 90; ++i) scale.Frame(i % 30 == 0 ? 0.5 : k60);  // a stall a window: the median ignores it
  EXPECT_EQ(scale.scale(), 1.0f);
  Feed(scale, 60, 1.0 / 30.0);
  const float lowered = scale.scale();
  ASSERT_LT(lowered, 1.0f);
  EXPECT_EQ(Feed(scale, 600, k60 * 1.12), lowered);  // neither long nor short: held
}

}  // namespace
