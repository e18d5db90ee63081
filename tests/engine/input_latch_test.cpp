#include "engine/input_latch.h"

#include <gtest/gtest.h>

using engine::InputLatch;
using engine::Key;
using engine::Vec2;

namespace {
bool held(const engine::InputFrame& f, Key k) { return f.keysHeld[static_cast<int>(k)]; }
}  // namespace

// What the window and the browser page both rely on: a tap that starts and ends between two
// frames shows for exactly one frame, a hold shows until it ends, and letting go of
// everything (focus lost) ends holds whose releases never come.
TEST(InputLatchTest, ATapShowsForOneFrameAndAHoldUntilItEnds) {
  InputLatch in;
  in.SetKey(Key::Escape, true);
  in.SetKey(Key::Escape, false);
  in.PointerDown({10, 20});
  in.PointerUp({10, 20});
  engine::InputFrame f = in.Next(1.0f, 540, 960);
  EXPECT_TRUE(held(f, Key::Escape));
  EXPECT_TRUE(f.pointerHeld);
  f = in.Next(1.0f, 540, 960);
  EXPECT_FALSE(held(f, Key::Escape));
  EXPECT_FALSE(f.pointerHeld);

  in.SetKey(Key::Space, true);
  in.PointerDown({1, 1});
  for (int frame = 0; frame < 3; ++frame) {
    f = in.Next(1.0f, 540, 960);
    EXPECT_TRUE(held(f, Key::Space)) << "frame " << frame;
    EXPECT_TRUE(f.pointerHeld) << "frame " << frame;
  }
  in.ReleaseAll();
  f = in.Next(1.0f, 540, 960);
  EXPECT_FALSE(held(f, Key::Space));
  EXPECT_FALSE(f.pointerHeld);
}

// Positions come in the front end's units (the page's CSS pixels) and leave in the screen's
// pixels; a move without a press moves the pointer but holds nothing.
TEST(InputLatchTest, PositionsScaleToPixelsAndTheScreenIsTheFrontEndsOwn) {
  InputLatch in;
  in.PointerMove({100, 50});
  engine::InputFrame f = in.Next(2.5f, 1350, 2400);
  EXPECT_FALSE(f.pointerHeld);
  EXPECT_EQ(f.pointerPosition, Vec2(250, 125));
  EXPECT_EQ(f.screenWidth, 1350);
  EXPECT_EQ(f.screenHeight, 2400);
  in.PointerDown({10, 20});
  in.PointerMove({30, 40});
  f = in.Next(2.0f, 1080, 1920);
  EXPECT_TRUE(f.pointerHeld);
  EXPECT_EQ(f.pointerPosition, Vec2(60, 80));
}
